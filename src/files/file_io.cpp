// Whole-file reads and crash-safe writes through a temporary name beside the final one.
#include "files/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <fmt/core.h>

namespace velmora {

namespace fs = std::filesystem;

std::string system_error_text(int error) { return std::system_category().message(error); }

std::string file_error_text(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "جای خالی دیسک تمام شده است و فایل نوشته نشد؛ کمی جا باز کنید و دوباره ذخیره کنید.";
    case EROFS:
      return "دیسک این پوشه فقط\u200cخواندنی است و فایل نوشته نشد؛ پوشه داده برنامه را روی دیسکی نوشتنی بگذارید.";
    case ENAMETOOLONG: return "نام فایل بیش از اندازه بلند است و فایل نوشته نشد؛ نام کوتاه\u200cتری بدهید.";
    case EACCES:
    case EPERM: return "اجازه نوشتن در این پوشه نیست و فایل نوشته نشد؛ دسترسی پوشه را بررسی کنید.";
    default: return system_error_text(error);
  }
}

Result<InputFile> InputFile::open(const fs::path& path) {
  // O_NONBLOCK keeps the open itself from waiting when the path is a pipe with no writer; the type
  // is checked only after that, on the descriptor, so the file checked is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failure(ErrorCode::io, system_error_text(errno));
  struct stat info {};
  std::string error;
  if (::fstat(fd, &info) != 0) {
    error = system_error_text(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = std::make_error_code(std::errc::is_a_directory).message();
  } else if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
  }
  // The single exit for all three refusals. The text was already built from errno, which close()
  // may change.
  if (!error.empty()) {
    ::close(fd);
    return failure(ErrorCode::io, std::move(error));
  }
  return InputFile(fd, static_cast<std::uint64_t>(info.st_size));
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Fewer bytes than asked for is normal, so callers loop until 0. An empty buffer also gives 0 and
// would look like the end of the file.
Result<std::size_t> InputFile::read(std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return failure(ErrorCode::io, system_error_text(errno));
  }
}

// A length of 0 means up to the end of the file. The result is dropped because reading works the
// same without the hint.
void InputFile::read_ahead() const { ::posix_fadvise(fd_, 0, 0, POSIX_FADV_WILLNEED); }

Result<std::string> read_whole_file(const fs::path& path) {
  Result<InputFile> file = InputFile::open(path);
  if (!file) return file.failure();
  // One read into a buffer of the file's size; a file that grows meanwhile is read to its end.
  std::string bytes(static_cast<std::size_t>(file.value().size()) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    // Has to come before the read: with a full buffer the span would be empty, and the 0 it
    // returns would be taken for the end.
    if (filled == bytes.size()) bytes.resize(filled + 65536);
    const Result<std::size_t> got = file.value().read(std::span(bytes).subspan(filled));
    if (!got) return got.failure();
    if (got.value() == 0) break;
    filled += got.value();
  }
  // Drops the unused tail, which is longer than one byte if the file shrank after it was opened.
  bytes.resize(filled);
  return bytes;
}

namespace {

#ifdef __EMSCRIPTEN__
// The browser's in-memory file system takes a name of any length, but the saved file goes on to a real disk:
// refuse what the desktop's file systems refuse, with the same error.
bool name_too_long(const fs::path& path) { return path.filename().native().size() > NAME_MAX; }
#else
// Here the system calls report an over-long name themselves.
constexpr bool name_too_long(const fs::path&) { return false; }
#endif

// Returns a descriptor, or -1 with errno set; the name check sets errno too, so callers handle
// both failures alike.
int open_new(const fs::path& path) {
  if (name_too_long(path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

Result<TemporaryFile> TemporaryFile::create(fs::path path) {
  const int fd = open_new(path);
  if (fd < 0) return failure(ErrorCode::io, file_error_text(errno));
  return TemporaryFile(std::move(path), fd);
}

// Only a taken name leads to another try, up to 101 in all; any other error ends the loop at once.
Result<TemporaryFile> TemporaryFile::create_in(const fs::path& folder) {
  for (int tries = 0;; ++tries) {
    std::uint64_t random = 0;
    // Without system randomness the number of the try is mixed in, so each retry still gets a new
    // name: first ".velmora-00005eed00000000.tmp", then the same ending in 1.
    if (::getentropy(&random, sizeof random) != 0) random = (std::uint64_t{0x5eed} << 32) + tries;
    // remove_stale_temporaries recognizes this exact pattern, so the two must change together.
    fs::path path = folder / fmt::format(".velmora-{:016x}.tmp", random);
    const int fd = open_new(path);
    if (fd >= 0) return TemporaryFile(std::move(path), fd);
    if (errno != EEXIST || tries == 100) return failure(ErrorCode::io, file_error_text(errno));
  }
}

// The source is marked as moved so that its destructor neither closes the descriptor nor deletes
// the file that now belongs to the new object.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), moved_(other.moved_) {
  other.fd_ = -1;
  other.moved_ = true;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!moved_) ::unlink(path_.c_str());
}

// write() may take only part of the bytes: if 4 of 10 go through, the loop carries on with the
// other 6. Empty input writes nothing and succeeds.
Status TemporaryFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(ErrorCode::io, file_error_text(errno));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Done{};
}

// Call it once, after the last write. The member is cleared first so that the destructor cannot
// close the same number again, which by then might belong to another open file. On failure the
// temporary file stays until the object is destroyed.
Status TemporaryFile::finish() {
  const int fd = fd_;
  fd_ = -1;
  // Without the flush a crash soon after the rename could leave an empty file under the final name.
  if (::fsync(fd) != 0) {
    // Saved because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    return failure(ErrorCode::io, file_error_text(error));
  }
  if (::close(fd) != 0) return failure(ErrorCode::io, file_error_text(errno));
  return Done{};
}

Status TemporaryFile::move_to(const fs::path& destination) {
  if (name_too_long(destination)) return failure(ErrorCode::io, file_error_text(ENAMETOOLONG));
  if (::rename(path_.c_str(), destination.c_str()) != 0) return failure(ErrorCode::io, file_error_text(errno));
  // Set only after success, so a failed rename leaves the file for the destructor to remove.
  moved_ = true;
  return Done{};
}

Result<bool> TemporaryFile::move_to_new(const fs::path& destination) {
#ifdef __EMSCRIPTEN__
  // The browser's in-memory file system has one thread and no other process, so a check cannot race.
  std::error_code ec;
  if (name_too_long(destination)) return failure(ErrorCode::io, file_error_text(ENAMETOOLONG));
  // symlink_status looks at the link itself, so a link to nothing also counts as a taken name.
  if (fs::exists(fs::symlink_status(destination, ec))) return false;
  if (Status moved = move_to(destination); !moved) return moved.failure();
  return true;
#else
  // The kernel checks and renames in one step, so a file created by another process in between
  // cannot be overwritten.
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
    moved_ = true;
    return true;
  }
  if (errno == EEXIST) return false;
  // These two mean that the file system or the kernel lacks this kind of rename; other errors are
  // real failures.
  if (errno != EINVAL && errno != ENOSYS) return failure(ErrorCode::io, file_error_text(errno));
  // A file system without the no-replace rename: a hard link cannot replace either.
  if (::link(path_.c_str(), destination.c_str()) != 0) {
    if (errno == EEXIST) return false;
    return failure(ErrorCode::io, file_error_text(errno));
  }
  ::unlink(path_.c_str());
  moved_ = true;
  return true;
#endif
}

// A folder that cannot be read ends the loop, and the count so far is returned. Trouble with one
// file goes to its own error code, so the scan moves on to the next.
std::size_t remove_stale_temporaries(const fs::path& folder, std::chrono::seconds age) {
  std::size_t removed = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only our own names: ".velmora-" and 16 hexadecimal digits, then ".tmp".
    if (name.size() != 29 || !name.starts_with(".velmora-") || !name.ends_with(".tmp")) continue;
    // The prefix fills positions 0 to 8 and the digits 9 to 24, so the first character that is not
    // a hexadecimal digit must be the dot at 25.
    if (name.find_first_not_of("0123456789abcdef", 9) != 25) continue;
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec) || file_ec) continue;
    const auto written = it->last_write_time(file_ec);
    // A younger one may be a save another process is making right now.
    if (file_ec || now - written < age) continue;
    if (fs::remove(it->path(), file_ec)) ++removed;
  }
  return removed;
}

// The temporary file is made in the destination's own folder because a rename cannot cross file
// systems. Each early return destroys the object, which deletes the unfinished file and leaves the
// old one under `path` as it was.
Status write_file_replacing(const fs::path& path, std::string_view content) {
  Result<TemporaryFile> file = TemporaryFile::create_in(path.parent_path());
  if (!file) return file.failure();
  if (Status s = file.value().write(content); !s) return s;
  if (Status s = file.value().finish(); !s) return s;
  return file.value().move_to(path);
}

std::optional<SavedVersion> file_version(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return SavedVersion{static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

Status remove_saved_file(const fs::path& path, std::string_view missing) {
  std::error_code ec;
  if (fs::remove(path, ec)) return Done{};
  if (ec) return failure(ErrorCode::io, file_error_text(ec.value()));
  return failure(ErrorCode::invalid_input, std::string(missing));
}

}  // namespace velmora
