// Saving a report as a text file (or a table as a CSV file) in the exports folder, and telling where that
// folder is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/result.hpp"
#include "files/paths.hpp"

namespace velmora {

// The display form of "<application data folder>/exports", created if possible.
Result<std::string> exports_dir(const PathResolver& paths);

// Writes `content` byte for byte into a new file of the exports folder and returns its display path.
Result<std::string> save_text(const PathResolver& paths, std::string_view filename, std::string_view content);

// The file name's stem: trimmed ("output" when empty), then only letters, digits, space, "-" and "_".
// No separator or dot survives, so no name can leave the folder.
std::string clean_file_stem(std::string_view filename);

// The writing step alone, into an existing folder: "<stem>.txt", else "<stem>_1.txt", "<stem>_2.txt"…
// The counter has no end, and a name that exists in any form is never written over.
Result<std::string> save_text_in(const std::filesystem::path& folder, std::string_view filename,
                                 std::string_view content);

// The same for a CSV table made by the interface: "<stem>.csv", "<stem>_1.csv"…
Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content);
Result<std::string> save_csv_in(const std::filesystem::path& folder, std::string_view filename,
                                std::string_view content);

}  // namespace velmora
