// The interface files compiled into the program, served decompressed to the window and to browsers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Asset {
  std::string body;
  std::string_view content_type;
  // "br" or "gzip" when the body is a precompressed copy of the file; empty when it is the file itself.
  std::string_view content_encoding = {};
  // Whether the folder holds precompressed copies of the file, so the answer depends on Accept-Encoding.
  bool varies_by_encoding = false;
};

// Looks a request path up ("/index.html"); "/" stands for the entry page. Nothing for any other path.
std::optional<Asset> find_asset(std::string_view path);

// "asset not found: {}" with the requested path.
std::string asset_not_found_message(std::string_view path);

// The HTML, script and style-sheet types by extension; anything else is a generic byte stream.
std::string_view content_type_for(std::string_view path);

// A file of a folder served instead of the embedded interface (the web edition's site), by the same request
// paths; nothing for a path outside the folder or naming no regular file. Where the folder holds a copy
// compressed beside it (NAME.br, NAME.gz) that `accept_encoding` (the request's header) accepts, that copy
// is the body, Brotli first.
std::optional<Asset> find_static_file(const std::filesystem::path& folder, std::string_view path,
                                      std::string_view accept_encoding = {});

// Whether an Accept-Encoding header value accepts `coding` ("br", "gzip"): named or `*`, without q=0.
bool accepts_encoding(std::string_view accept_encoding, std::string_view coding);

// Every embedded path, in the order the build listed them.
std::vector<std::string_view> embedded_asset_paths();

namespace detail {

// One Brotli-compressed file as the build generator writes it.
struct EmbeddedFile {
  const char* path;
  const unsigned char* data;
  std::size_t size;
  std::size_t original_size;
};

extern const EmbeddedFile EMBEDDED_FILES[];
extern const std::size_t EMBEDDED_FILE_COUNT;

}  // namespace detail
}  // namespace velmora
