// CSV files: written whole under a temporary name, then linked to the first free final name.
#include "files/save_csv.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include <fmt/core.h>

#include "files/save_text.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Writes the table to a hidden temporary file in the target folder, flushes it, then hard-links it
// to the first free numbered name and unlinks the temporary one. The final name therefore appears
// only once the content is complete. System failures come back as the system's message for the
// errno value.
std::string system_error_text(int error) { return std::system_category().message(error); }

Status write_whole(const fs::path& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return failure(system_error_text(errno));
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    // Interrupted before anything was written, so the same bytes are tried again; a short write
    // just advances the offset.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept first, because close() may overwrite errno.
      const int error = errno;
      ::close(fd);
      return failure(system_error_text(error));
    }
    written += static_cast<std::size_t>(n);
  }
  // The flush comes before the caller links the file, so the final name is not given to data still
  // waiting to reach the disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) return failure(system_error_text(errno));
  return Done{};
}

}  // namespace

Result<std::string> save_csv_in(const fs::path& folder, std::string_view filename, std::string_view content) {
  const std::string stem = clean_file_stem(filename);
  // It must be in the same folder, as a hard link cannot cross file systems. The process id and
  // random number keep simultaneous saves apart.
  const fs::path temporary = folder / fmt::format(".{}.{}-{:x}.partial", stem, ::getpid(), std::random_device{}());
  if (Status written = write_whole(temporary, content); !written) {
    ::unlink(temporary.c_str());
    return failure(written.error());
  }
  // link() refuses an existing name, so a file already there is never replaced.
  for (std::uint64_t counter = 0;; ++counter) {
    const fs::path candidate =
        folder / (counter == 0 ? fmt::format("{}.csv", stem) : fmt::format("{}_{}.csv", stem, counter));
    if (::link(temporary.c_str(), candidate.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return candidate.string();
    }
    // Only a taken name moves on to the next counter; another error would repeat for ever.
    if (errno != EEXIST) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return failure(system_error_text(error));
    }
  }
}

Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content) {
  if (!paths.app_data_dir) return failure(fmt::format("app_data_dir: {}", paths.app_data_dir_error));
  const fs::path folder = *paths.app_data_dir / "exports";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return failure(ec.message());
  return save_csv_in(folder, filename, content);
}

}  // namespace velmora
