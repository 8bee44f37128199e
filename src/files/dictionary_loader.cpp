// load_dictionary_v2: seeding the data folder from the installation, reading it and building the dictionary.
#include "files/dictionary_loader.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/core.h>

#include "files/file_io.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeedNames[] = {"words.txt", "synonyms.json", "antonyms.json"};
// The word list is read in pieces this large: a piece stays in the cache while it is parsed, and a huge file
// never sits whole in memory.
constexpr std::size_t kWordsPieceBytes = std::size_t{1} << 20;

bool has_entry(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Copies through a temporary name, so an interrupted copy never leaves a half word list behind, and
// never replaces a file that appeared meanwhile. The copy report carries the system's own cause.
std::optional<std::string> seed_one(const fs::path& data_folder, const fs::path& resource_dir, std::string_view name) {
  const fs::path target = data_folder / name;
  if (has_entry(target)) return std::nullopt;
  const fs::path source = resource_dir / "data" / name;
  std::error_code ec;
  if (!fs::exists(source, ec)) return std::nullopt;

  const auto copy = [&]() -> Result<bool> {
    Result<std::string> bytes = read_whole_file(source);
    if (!bytes) return bytes.failure();
    Result<TemporaryFile> file = TemporaryFile::create_in(data_folder);
    if (!file) return file.failure();
    if (Status written = file.value().write(bytes.value()); !written) return written.failure();
    if (Status flushed = file.value().finish(); !flushed) return flushed.failure();
    return file.value().move_to_new(target);
  };
  const Result<bool> copied = copy();
  if (!copied) return fmt::format("copy {} failed: {}", name, copied.error());
  if (!copied.value()) return std::nullopt;  // someone else put the file there first
  return fmt::format("copied {}", name);
}

std::optional<std::string> read_optional(const fs::path& path) {
  Result<std::string> read = read_whole_file(path);
  if (!read) return std::nullopt;
  return std::move(read).value();
}

std::vector<FarsnetFile> read_farsnet(const fs::path& folder) {
  std::vector<FarsnetFile> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code status_ec;
    if (!it->is_regular_file(status_ec)) continue;
    if (auto bytes = read_optional(it->path())) {
      files.push_back(FarsnetFile{it->path().filename().string(), std::move(*bytes)});
    }
    if (ec) break;
  }
  // The folder's listing order differs between file systems; by name, every machine reads alike.
  std::sort(files.begin(), files.end(), [](const FarsnetFile& a, const FarsnetFile& b) { return a.name < b.name; });
  return files;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) out += '\n';
    out += lines[i];
  }
  return out;
}

// The common words ship with the program and are not the user's to change, so they are read where the
// program is installed rather than copied into the data folder.
Result<std::shared_ptr<const Dictionary>> build_from_folder(const fs::path& folder, const fs::path& resource_dir) {
  const fs::path words_path = folder / "words.txt";
  // An unreadable word list must not pass for an empty one: the loaded dictionary stays in use.
  const auto unreadable = [&](const std::string& error) {
    return failure(ErrorCode::io, fmt::format("فایل words.txt خوانده نشد:\n{}\n{}", words_path.string(), error));
  };
  Result<InputFile> words = InputFile::open(words_path);
  if (!words) return unreadable(words.error());
  words.value().read_ahead();

  const std::optional<std::string> synonyms = read_optional(folder / "synonyms.json");
  const std::optional<std::string> antonyms = read_optional(folder / "antonyms.json");
  DictionarySources sources;
  if (synonyms) sources.synonyms_json = *synonyms;
  if (antonyms) sources.antonyms_json = *antonyms;
  sources.farsnet = read_farsnet(folder / "farsnet");
  const std::optional<std::string> common = read_optional(resource_dir / "data" / "common-words.txt");
  if (common) sources.common_words = *common;

  // Left unfilled: every byte parsed is one read() has just written.
  const auto piece_bytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(words.value().size() + 1, kWordsPieceBytes));
  const std::unique_ptr<char[]> piece(new char[piece_bytes]);
  std::string read_error;
  sources.words_size = static_cast<std::size_t>(words.value().size());
  sources.words_pieces = [&]() -> std::string_view {
    if (!read_error.empty()) return {};
    const Result<std::size_t> got = words.value().read(std::span(piece.get(), piece_bytes));
    if (!got) {
      read_error = got.error();
      return {};
    }
    return std::string_view(piece.get(), got.value());
  };
  std::shared_ptr<const Dictionary> dictionary = build_dictionary(sources);
  if (!read_error.empty()) return unreadable(read_error);
  return dictionary;
}

}  // namespace

Result<std::shared_ptr<const Dictionary>> load_dictionary_v2(const PathResolver& paths,
                                                             const Diagnostics& diagnostics) {
  try {
    const fs::path seed_folder = data_dir(paths, diagnostics);
    std::vector<std::string> report;
    for (std::string_view name : kSeedNames) {
      if (auto line = seed_one(seed_folder, paths.resource_dir, name)) report.push_back(std::move(*line));
    }
    for (const std::string& line : report) diagnostics(fmt::format("[paths] {}", line));

    const fs::path folder = data_dir(paths, diagnostics);
    diagnostics(fmt::format("[dict-v2] data dir: {}", folder.string()));
    std::error_code status_error;
    if (fs::status(folder / "words.txt", status_error).type() == fs::file_type::not_found) {
      return failure(ErrorCode::io,
                     fmt::format("words.txt پیدا نشد در:\n{}\n\nگزارش کپی:\n{}", folder.string(), join_lines(report)));
    }
    Result<std::shared_ptr<const Dictionary>> built = build_from_folder(folder, paths.resource_dir);
    if (built) diagnostics(fmt::format("[dict-v2] loaded {} words", built.value()->word_count()));
    return built;
  } catch (const std::exception& error) {
    return failure(ErrorCode::internal, fmt::format("ساخت دیکشنری شکست خورد: {}", error.what()));
  }
}

std::string loaded_status_text(const Dictionary& dictionary) {
  return fmt::format("آماده ({} واژه)", dictionary.word_count());
}

}  // namespace velmora
