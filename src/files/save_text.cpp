// Saved files: the file-name rule, the collision rule and the exports folder.
#include "files/save_text.hpp"

#include <unicode/uchar.h>

#include <system_error>

#include <fmt/core.h>

#include "support/utf8.hpp"
#include "files/file_io.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool keeps(char32_t c) {
  if (c == U' ' || c == U'-' || c == U'_') return true;
  const auto code = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
  switch (u_charType(code)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string clean_file_stem(std::string_view filename) {
  std::string_view name = trim_view(filename);
  if (name.empty()) name = "output";
  std::u32string kept;
  for (char32_t c : decode_utf8(name)) {
    if (keeps(c)) kept.push_back(c);
  }
  return to_utf8(kept);
}

namespace {

// "<stem><extension>", else "<stem>_1<extension>"…, written whole before it takes the name.
Result<std::string> save_new_file(const fs::path& folder, std::string_view filename, std::string_view content,
                                  std::string_view extension) {
  const std::string stem = clean_file_stem(filename);
  // Written once under a temporary name, then given the first free name: no half-written file ever
  // carries the user's name, and no existing file is written over.
  Result<TemporaryFile> file = TemporaryFile::create_in(folder);
  if (!file) return file.failure();
  if (Status written = file.value().write(content); !written) return written.failure();
  if (Status flushed = file.value().finish(); !flushed) return flushed.failure();
  for (std::uint64_t counter = 0;; ++counter) {
    const std::string name =
        counter == 0 ? fmt::format("{}{}", stem, extension) : fmt::format("{}_{}{}", stem, counter, extension);
    const fs::path candidate = folder / name;
    const Result<bool> moved = file.value().move_to_new(candidate);
    if (!moved) return moved.failure();
    if (moved.value()) return candidate.string();
  }
}

Result<std::string> save_in_exports(const PathResolver& paths, std::string_view filename, std::string_view content,
                                    std::string_view extension) {
  if (!paths.app_data_dir) return failure(ErrorCode::io, fmt::format("app_data_dir: {}", paths.app_data_dir_error));
  const fs::path folder = *paths.app_data_dir / "exports";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return failure(ErrorCode::io, ec.message());
  return save_new_file(folder, filename, content, extension);
}

}  // namespace

Result<std::string> save_text_in(const fs::path& folder, std::string_view filename, std::string_view content) {
  return save_new_file(folder, filename, content, ".txt");
}
Result<std::string> save_csv_in(const fs::path& folder, std::string_view filename, std::string_view content) {
  return save_new_file(folder, filename, content, ".csv");
}

Result<std::string> exports_dir(const PathResolver& paths) {
  if (!paths.app_data_dir) return failure(ErrorCode::io, paths.app_data_dir_error);
  const fs::path folder = *paths.app_data_dir / "exports";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder.string();
}

Result<std::string> save_text(const PathResolver& paths, std::string_view filename, std::string_view content) {
  return save_in_exports(paths, filename, content, ".txt");
}
Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content) {
  return save_in_exports(paths, filename, content, ".csv");
}

}  // namespace velmora
