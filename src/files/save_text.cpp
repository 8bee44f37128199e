// Saved texts: the file-name rule, the collision rule and the exports folder.
#include "files/save_text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <unicode/uchar.h>

#include <cerrno>
#include <system_error>

#include <fmt/core.h>

#include "abjad/utf8.hpp"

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

std::string system_error_text(int error) { return std::system_category().message(error); }

// Writes everything or reports the system's error; the file must not exist yet.
enum class WriteResult { written, exists, failed };
WriteResult write_new_file(const fs::path& path, std::string_view content, std::string& error) {
  // O_EXCL also refuses a symbolic link planted under the name, so nothing outside is written.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return WriteResult::exists;
    error = system_error_text(errno);
    return WriteResult::failed;
  }
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = system_error_text(errno);
      ::close(fd);
      ::unlink(path.c_str());  // no truncated copy left behind under the user's name
      return WriteResult::failed;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    error = system_error_text(errno);
    return WriteResult::failed;
  }
  return WriteResult::written;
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

Outcome save_text_in(const fs::path& folder, std::string_view filename, std::string_view content) {
  const std::string stem = clean_file_stem(filename);
  std::string error;
  for (std::uint64_t counter = 0;; ++counter) {
    const fs::path candidate =
        folder / (counter == 0 ? fmt::format("{}.txt", stem) : fmt::format("{}_{}.txt", stem, counter));
    switch (write_new_file(candidate, content, error)) {
      case WriteResult::written:
        return Outcome::success(candidate.string());
      case WriteResult::failed:
        return Outcome::failure(error);
      case WriteResult::exists:
        break;
    }
  }
}

Outcome exports_dir(const PathResolver& paths) {
  if (!paths.app_data_dir) return Outcome::failure(paths.app_data_dir_error);
  const fs::path folder = *paths.app_data_dir / "exports";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return Outcome::success(folder.string());
}

Outcome save_text(const PathResolver& paths, std::string_view filename, std::string_view content) {
  if (!paths.app_data_dir) return Outcome::failure(fmt::format("app_data_dir: {}", paths.app_data_dir_error));
  const fs::path folder = *paths.app_data_dir / "exports";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Outcome::failure(ec.message());
  return save_text_in(folder, filename, content);
}

}  // namespace velmora
