// Where the program keeps its files: the per-user data folder and the installation's resource folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/diagnostics.hpp"

namespace velmora {

struct PathResolver {
  // The per-user folder of the application identifier; empty when it cannot be determined,
  // and then app_data_dir_error says why.
  std::optional<std::filesystem::path> app_data_dir;
  std::string app_data_dir_error;
  // The folder holding "data/" with the seed copies of the word list and the samples.
  std::filesystem::path resource_dir;

  static PathResolver from_environment();
};

// The data folder: the application data folder, or "data" under the current directory when that
// is unknown. Created if missing (a failure shows up later as a failed file operation); every call
// writes its diagnostic line.
std::filesystem::path data_dir(const PathResolver& paths, const Diagnostics& diagnostics);

// Removes what saves killed mid-write left in the data and exports folders (called when a front-end starts).
void remove_stale_saves(const PathResolver& paths);

}  // namespace velmora
