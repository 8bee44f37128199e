// The history file: {"tab": ["most recent", ...], ...}, replaced whole through a temporary name.
#include "files/history.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "files/file_io.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

std::string key_of(HistoryTab tab) { return std::string(HISTORY_TAB_KEYS[static_cast<std::size_t>(tab)]); }

// Anything that is not an object of string arrays counts as empty: a damaged file loses only history.
nlohmann::json read_all(const fs::path& file) {
  const Result<std::string> text = read_whole_file(file);
  if (!text) return nlohmann::json::object();
  nlohmann::json all = nlohmann::json::parse(text.value(), nullptr, false);
  if (!all.is_object()) return nlohmann::json::object();
  for (auto it = all.begin(); it != all.end();) {
    if (it.value().is_array() &&
        std::all_of(it.value().begin(), it.value().end(), [](const auto& e) { return e.is_string(); })) {
      ++it;
    } else {
      it = all.erase(it);
    }
  }
  return all;
}

std::vector<std::string> entries_of(const nlohmann::json& all, HistoryTab tab) {
  const auto found = all.find(key_of(tab));
  if (found == all.end()) return {};
  return found->get<std::vector<std::string>>();
}

// A reader sees the old file or the new one, never half of either.
Status write_all(const fs::path& folder, const nlohmann::json& all) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const Status written = write_file_replacing(folder / HISTORY_FILE_NAME,
                                              all.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!written) return failure(ErrorCode::io, fmt::format("ذخیره تاریخچه ممکن نشد: {}", written.error()));
  return Done{};
}

// Held while a change reads, edits and replaces the file, so two processes (the window and the browser
// mode) never both start from the same old file and lose one another's entries. The lock is on the
// folder itself: the file is replaced by a rename, and a lock on it would stay with the old copy.
class FolderLock {
 public:
  static Result<FolderLock> take(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure(ErrorCode::io, fmt::format("ذخیره تاریخچه ممکن نشد: {}", file_error_text(errno)));
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return failure(ErrorCode::io, fmt::format("ذخیره تاریخچه ممکن نشد: {}", file_error_text(error)));
    }
    return FolderLock(fd);
  }
  FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace

Result<std::vector<std::string>> history_list(const fs::path& folder, HistoryTab tab) {
  return entries_of(read_all(folder / HISTORY_FILE_NAME), tab);
}

Result<std::vector<std::string>> history_add(const fs::path& folder, HistoryTab tab, std::string_view input) {
  const std::string_view entry = trim_view(input);
  if (entry.size() > HISTORY_MAX_ENTRY_BYTES) {
    return failure(ErrorCode::too_large,
                   fmt::format("این ورودی ({} بایت) بلندتر از {} بایت است و در تاریخچه نگه داشته نمی\u200cشود؛ "
                               "محاسبه انجام شده است، فقط در فهرست ورودی\u200cهای اخیر نمی\u200cآید.",
                               entry.size(), HISTORY_MAX_ENTRY_BYTES));
  }
  Result<FolderLock> lock = FolderLock::take(folder);
  if (!lock) return lock.failure();
  nlohmann::json all = read_all(folder / HISTORY_FILE_NAME);
  std::vector<std::string> entries = entries_of(all, tab);
  if (entry.empty()) return entries;

  std::erase(entries, entry);
  entries.insert(entries.begin(), std::string(entry));
  if (entries.size() > HISTORY_LIMIT) entries.resize(HISTORY_LIMIT);
  all[key_of(tab)] = entries;
  if (Status written = write_all(folder, all); !written) return written.failure();
  return entries;
}

Result<std::vector<std::string>> history_clear(const fs::path& folder, HistoryTab tab) {
  Result<FolderLock> lock = FolderLock::take(folder);
  if (!lock) return lock.failure();
  nlohmann::json all = read_all(folder / HISTORY_FILE_NAME);
  all.erase(key_of(tab));
  if (Status written = write_all(folder, all); !written) return written.failure();
  return std::vector<std::string>{};
}

}  // namespace velmora
