// Saved files: the file-name rule, the collision rule and the exports folder.
#include "files/save_text.hpp"

#include <sys/stat.h>

#include <system_error>

#include <fmt/core.h>

#include "files/file_io.hpp"
#include "support/unicode_properties.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool keeps(char32_t c) {
  if (c == U' ' || c == U'-' || c == U'_') return true;
  return is_alphabetic(c) || is_number_character(c);
}

}  // namespace

bool is_letter(char32_t c) { return is_alphabetic(c); }

std::string name_letters(std::string_view text) {
  // A zero-width non-joiner between two letters is part of Persian spelling («نام‌ها»); anywhere else it goes.
  constexpr char32_t kNonJoiner = U'\u200c';
  const std::u32string letters = decode_utf8(text);
  std::u32string kept;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char32_t c = letters[i];
    if (c == kNonJoiner) {
      if (!kept.empty() && is_letter(kept.back()) && i + 1 < letters.size() && is_letter(letters[i + 1])) {
        kept.push_back(c);
      }
    } else if (keeps(c)) {
      kept.push_back(c);
    }
  }
  return to_utf8(kept);
}

std::string clean_file_stem(std::string_view filename) {
  const std::string stem = name_letters(trim_view(filename));
  // A name of punctuation alone would leave ".txt", a file most folder views hide.
  if (trim_view(stem).empty()) return "output";
  return std::string(trim_view(stem));
}

namespace {

std::string folder_error_text(const std::error_code& error) {
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    return file_error_text(error.value());
  }
  return error.message();
}

}  // namespace

Result<fs::path> make_exports_folder(const fs::path& app_data_dir) {
  const fs::path folder = app_data_dir / "exports";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec == std::errc::not_a_directory || ec == std::errc::file_exists) {
    return failure(ErrorCode::io,
                   fmt::format("پوشه ذخیره\u200cسازی ساخته نشد، چون فایلی هم\u200cنام آن سر راهش است: {}؛ آن فایل را "
                               "جابه\u200cجا کنید یا نامش را عوض کنید.",
                               folder.string()));
  }
  if (ec) return failure(ErrorCode::io, folder_error_text(ec));
  return folder;
}

namespace {

// Whether anything, even a dangling link, has this name; a name that cannot be checked is left for the
// move itself to refuse.
bool name_taken(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A counter past the taken ones that begin at 0: doubling until a name is free, then halving the gap
// between the last taken and the first free. A name saved thousands of times costs a few dozen checks,
// not one per copy, and a run without gaps (what saving makes) gives its next number exactly.
template <typename NameOf>
std::uint64_t first_free_counter(NameOf name_of) {
  if (!name_taken(name_of(0))) return 0;
  std::uint64_t taken = 0;
  std::uint64_t free = 1;
  while (name_taken(name_of(free)) && free < (std::uint64_t{1} << 62)) {
    taken = free;
    free *= 2;
  }
  while (free - taken > 1) {
    const std::uint64_t middle = taken + (free - taken) / 2;
    (name_taken(name_of(middle)) ? taken : free) = middle;
  }
  return free;
}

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
  const auto name_of = [&](std::uint64_t counter) {
    return folder /
           (counter == 0 ? fmt::format("{}{}", stem, extension) : fmt::format("{}_{}{}", stem, counter, extension));
  };
  // The checks only choose where to start; the no-replace move decides, so a name taken meanwhile is
  // never written over.
  for (std::uint64_t counter = first_free_counter(name_of);; ++counter) {
    const fs::path candidate = name_of(counter);
    const Result<bool> moved = file.value().move_to_new(candidate);
    if (!moved) return moved.failure();
    if (moved.value()) return candidate.string();
  }
}

Result<std::string> save_in_exports(const PathResolver& paths, std::string_view filename, std::string_view content,
                                    std::string_view extension) {
  if (!paths.app_data_dir) return failure(ErrorCode::io, fmt::format("app_data_dir: {}", paths.app_data_dir_error));
  Result<fs::path> folder = make_exports_folder(*paths.app_data_dir);
  if (!folder) return folder.failure();
  return save_new_file(folder.value(), filename, content, extension);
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
  // A path that does not exist (or is a file) would send the user looking in vain.
  Result<fs::path> folder = make_exports_folder(*paths.app_data_dir);
  if (!folder) return folder.failure();
  return folder.value().string();
}

Result<std::string> save_text(const PathResolver& paths, std::string_view filename, std::string_view content) {
  return save_in_exports(paths, filename, content, ".txt");
}
Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content) {
  return save_in_exports(paths, filename, content, ".csv");
}
Result<std::string> save_json(const PathResolver& paths, std::string_view filename, std::string_view content) {
  return save_in_exports(paths, filename, content, ".json");
}

}  // namespace velmora
