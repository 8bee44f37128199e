// Whole-file reads and crash-safe writes: regular files only, never through a planted link, never
// half-written under the final name.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

// The operating system's text for an errno value ("No space left on device").
std::string system_error_text(int error);

// What a user is told when a file cannot be written: a Persian sentence saying what happened and what
// to do for the faults a user can fix (full disk, read-only disk, over-long name, no permission), the
// system's text for anything else.
std::string file_error_text(int error);

// A regular file open for reading. Anything else is refused, so a pipe or device under a data file's
// name can never block a load.
class InputFile {
 public:
  static Result<InputFile> open(const std::filesystem::path& path);

  InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  // The size when opened.
  std::uint64_t size() const { return size_; }
  // Up to buffer.size() bytes; 0 at the end.
  Result<std::size_t> read(std::span<char> buffer);
  // Asks the system to start reading the whole file now, so a file read cold from disk arrives while the
  // first pieces are being worked on. Only a hint.
  void read_ahead() const;

 private:
  InputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The whole file, or the system's error text.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// A file being written under a name of its own, moved to its final name only when complete.
// Created with O_EXCL | O_NOFOLLOW, so a link or file planted under the name is never written through.
// Until it is moved, destroying it removes it: a failed write leaves nothing behind.
class TemporaryFile {
 public:
  // Exactly this name; fails when anything is there already.
  static Result<TemporaryFile> create(std::filesystem::path path);
  // A fresh hidden name in `folder`.
  static Result<TemporaryFile> create_in(const std::filesystem::path& folder);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  const std::filesystem::path& path() const { return path_; }

  Status write(std::string_view bytes);
  // Flushes the bytes to the device and closes the file; a full disk may only show here.
  Status finish();
  // After finish(): renames over `destination`, replacing a file (or a link itself) that is there.
  Status move_to(const std::filesystem::path& destination);
  // After finish(): renames to `destination` only while nothing is there; false when the name is
  // taken, and the file stays for another name.
  Result<bool> move_to_new(const std::filesystem::path& destination);

 private:
  TemporaryFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_ = -1;
  bool moved_ = false;
};

// Removes the temporary files a killed save left in `folder` (only our own names, only those not
// written to for `age`), and returns how many went.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder, std::chrono::seconds age);

// A file as it is now: a replaced or rewritten file reads as another version, in this process or another, so
// what was read of it is read again only when it changed.
struct SavedVersion {
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const SavedVersion&, const SavedVersion&) = default;
};
// None when nothing is there.
std::optional<SavedVersion> file_version(const std::filesystem::path& path);

// `content` under `path` through a temporary file in the same folder, replacing what is there.
Status write_file_replacing(const std::filesystem::path& path, std::string_view content);

// Removes a file the user saved; when nothing is there, an invalid_input rejection saying `missing`.
Status remove_saved_file(const std::filesystem::path& path, std::string_view missing);

}  // namespace velmora
