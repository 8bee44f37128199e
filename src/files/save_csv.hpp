// Saving a CSV table made by the interface into the exports folder, beside the saved texts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "abjad/result.hpp"
#include "files/paths.hpp"

namespace velmora {

// "<stem>.csv", else "<stem>_1.csv", "<stem>_2.csv"… with the saved texts' name rule; never writes over a
// file, and never leaves a half-written one under the final name. Answers the saved file's path.
Result<std::string> save_csv_in(const std::filesystem::path& folder, std::string_view filename,
                                std::string_view content);
Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content);

}  // namespace velmora
