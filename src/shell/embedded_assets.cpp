// Decompresses the embedded interface files on request.
#include "shell/embedded_assets.hpp"

#include <brotli/decode.h>
#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace velmora {
namespace {

// Turns a request path into a body and a media type, from either the table of Brotli data in the
// program or a folder on disk. Both lookups read "/" as "/index.html" and take the media type from
// the path's extension. A miss and a failed decode or open give the same empty answer. Nothing is
// cached, so each lookup fills a new string that the caller owns.
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A regular file's bytes; nothing for anything else or a file that cannot be read.
std::optional<std::string> read_regular_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return std::nullopt;
  return body;
}

// The precompressed copies a folder may hold beside a file, in the order they are preferred.
constexpr std::pair<std::string_view, std::string_view> PRECOMPRESSED[] = {{"br", ".br"}, {"gzip", ".gz"}};

bool same_coding(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view content_type_for(std::string_view path) {
  // Matching is case-sensitive, so "/A.HTML" falls through to the byte stream. No suffix here is
  // the tail of another, so the order of the tests does not matter.
  if (ends_with(path, ".html")) return "text/html; charset=utf-8";
  if (ends_with(path, ".js")) return "text/javascript; charset=utf-8";
  if (ends_with(path, ".css")) return "text/css; charset=utf-8";
  // The web edition's files, when a folder is served (`velmora serve --static`).
  if (ends_with(path, ".wasm")) return "application/wasm";
  if (ends_with(path, ".webmanifest")) return "application/manifest+json";
  if (ends_with(path, ".json")) return "application/json";
  if (ends_with(path, ".png")) return "image/png";
  if (ends_with(path, ".svg")) return "image/svg+xml";
  if (ends_with(path, ".gz")) return "application/gzip";
  return "application/octet-stream";
}

std::string asset_not_found_message(std::string_view path) { return fmt::format("asset not found: {}", path); }

std::optional<Asset> find_asset(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (std::size_t i = 0; i < detail::EMBEDDED_FILE_COUNT; ++i) {
    const detail::EmbeddedFile& file = detail::EMBEDDED_FILES[i];
    if (path != file.path) continue;
    std::string body(file.original_size, '\0');
    // Goes in as the room available and comes back as the bytes written.
    std::size_t decoded_size = body.size();
    auto* out = reinterpret_cast<std::uint8_t*>(body.data());
    if (BrotliDecoderDecompress(file.size, file.data, &decoded_size, out) != BROTLI_DECODER_RESULT_SUCCESS ||
        decoded_size != file.original_size) {
      return std::nullopt;  // a corrupt build; the caller reports the path as missing
    }
    return Asset{std::move(body), content_type_for(path)};
  }
  return std::nullopt;
}

std::optional<Asset> find_static_file(const std::filesystem::path& folder, std::string_view path,
                                      std::string_view accept_encoding) {
  if (path == "/") path = "/index.html";
  if (!path.starts_with('/') || path.find('\0') != std::string_view::npos) return std::nullopt;
  // Only names inside the folder: no "..", no empty or dot segments that could step out of it.
  for (std::size_t start = 1; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    start = end + 1;
  }
  const std::filesystem::path file = folder / std::filesystem::path(path.substr(1));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  bool varies = false;
  for (const auto& [coding, suffix] : PRECOMPRESSED) {
    std::filesystem::path copy = file;
    copy += suffix;
    if (!std::filesystem::is_regular_file(copy, ec)) continue;
    varies = true;
    if (!accepts_encoding(accept_encoding, coding)) continue;
    if (auto body = read_regular_file(copy)) return Asset{std::move(*body), content_type_for(path), coding, true};
  }
  auto body = read_regular_file(file);
  if (!body) return std::nullopt;
  return Asset{std::move(*body), content_type_for(path), {}, varies};
}

bool accepts_encoding(std::string_view accept_encoding, std::string_view coding) {
  bool accepted = false;
  while (!accept_encoding.empty()) {
    const auto comma = accept_encoding.find(',');
    std::string_view item = accept_encoding.substr(0, comma);
    accept_encoding = comma == std::string_view::npos ? std::string_view() : accept_encoding.substr(comma + 1);
    const auto semicolon = item.find(';');
    const std::string_view name = trimmed(item.substr(0, semicolon));
    // q=0, q=0.0, q=0.000: refused; any other weight accepts.
    bool refused = false;
    if (semicolon != std::string_view::npos) {
      std::string_view weight = trimmed(item.substr(semicolon + 1));
      if (weight.starts_with("q=") || weight.starts_with("Q=")) {
        weight = weight.substr(2);
        refused = !weight.empty() && weight.find_first_not_of("0.") == std::string_view::npos;
      }
    }
    // A coding named outright decides over `*`, whatever their order.
    if (same_coding(name, coding)) return !refused;
    if (name == "*") accepted = !refused;
  }
  return accepted;
}

std::vector<std::string_view> embedded_asset_paths() {
  std::vector<std::string_view> paths;
  for (std::size_t i = 0; i < detail::EMBEDDED_FILE_COUNT; ++i) paths.emplace_back(detail::EMBEDDED_FILES[i].path);
  return paths;
}

}  // namespace velmora
