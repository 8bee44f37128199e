// Fuzzes save_text's name cleaning: whatever the name, the file lands directly in the exports folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/save_text.hpp"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps fuzzers running side by side out of each other's folder. The
// destructor uses the error_code overload so that a failed removal does not throw.
struct Folder {
  fs::path app;
  fs::path exports;
  Folder() {
    app = fs::temp_directory_path() / ("velmora-fuzz-save-" + std::to_string(::getpid()));
    exports = app / "exports";
    fs::create_directories(exports);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(app, ignored);
  }
};

// Prints the length, not the name, which may hold any bytes.
void fail(const char* why, std::string_view name) {
  std::fprintf(stderr, "%s for name of %zu bytes\n", why, name.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static Folder folder;
  const std::string_view name(reinterpret_cast<const char*>(data), size);

  const std::string stem = clean_file_stem(name);
  if (stem.find('/') != std::string::npos || stem.find('.') != std::string::npos ||
      stem.find('\0') != std::string::npos) {
    fail("separator, dot or NUL kept in the stem", name);
  }

  const PathResolver paths{folder.app, {}, {}};
  const Result<std::string> saved = save_text(paths, name, "x");
  if (!saved.ok()) {
    // Only an over-long name may fail here.
    if (stem.size() + 10 <= 255) fail("save failed for a short stem", name);
    return 0;
  }
  const fs::path written(saved.value());
  // Both sides are resolved, so a temporary directory that is itself reached through a symlink
  // still compares equal.
  if (fs::weakly_canonical(written).parent_path() != fs::canonical(folder.exports)) fail("written outside", name);
  // symlink_status does not follow links, so a symlink left at the path fails the check.
  if (!fs::is_regular_file(fs::symlink_status(written))) fail("no regular file written", name);
  // Removed so that the next input does not meet this run's file.
  fs::remove(written);
  return 0;
}
