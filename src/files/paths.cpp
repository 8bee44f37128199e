// Resolving the per-user data folder and the installation's resource folder.
#include "files/paths.hpp"

#include <cstdlib>
#include <system_error>

#include <fmt/core.h>

#include "files/file_io.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Only an absolute value counts: a relative one would move with the current directory.
std::optional<fs::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

fs::path find_resource_dir() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the programs in the build tree; once installed, under share/ as reached from the folder of
    // `velmora` or from that of the window and server programs, so an unpacked tree finds its own data.
    for (const char* relative : {"resources", VELMORA_RESOURCES_FROM_BINDIR, VELMORA_RESOURCES_FROM_PROGRAM_DIR}) {
      const fs::path candidate = (executable.parent_path() / relative).lexically_normal();
      if (fs::is_directory(candidate, ec)) return candidate;
    }
  }
  return fs::path(VELMORA_INSTALL_PREFIX) / "share" / "velmora";
}

}  // namespace

PathResolver PathResolver::from_environment() {
  PathResolver paths;
  if (auto base = absolute_variable("XDG_DATA_HOME")) {
    paths.app_data_dir = *base / VELMORA_APP_ID;
  } else if (auto home = absolute_variable("HOME")) {
    paths.app_data_dir = *home / ".local" / "share" / VELMORA_APP_ID;
  } else {
    paths.app_data_dir_error = "پوشه داده برنامه مشخص نیست: نه XDG_DATA_HOME تعریف شده است و نه HOME";
  }
  paths.resource_dir = find_resource_dir();
  return paths;
}

fs::path data_dir(const PathResolver& paths, const Diagnostics& diagnostics) {
  const fs::path folder = paths.app_data_dir.value_or(fs::path("data"));
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  diagnostics(fmt::format("[paths] app_data_dir: {}", folder.string()));
  return folder;
}

void remove_stale_saves(const PathResolver& paths) {
  if (!paths.app_data_dir) return;
  // An hour is far longer than any save takes, so a save running in another process is never touched.
  constexpr std::chrono::hours kStale{1};
  remove_stale_temporaries(*paths.app_data_dir, kStale);
  remove_stale_temporaries(*paths.app_data_dir / "exports", kStale);
  remove_stale_temporaries(*paths.app_data_dir / "rules", kStale);
  remove_stale_temporaries(*paths.app_data_dir / "texts", kStale);
}

}  // namespace velmora
