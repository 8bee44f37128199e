// Saving a report as a text file (or a table as a CSV file) in the exports folder, and telling where that
// folder is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/paths.hpp"
#include "support/result.hpp"

namespace velmora {

// The display form of "<application data folder>/exports", created when missing; a failure when it
// cannot be made (a file in its place, a read-only disk), so the answer is always a folder that exists.
Result<std::string> exports_dir(const PathResolver& paths);

// Writes `content` byte for byte into a new file of the exports folder and returns its display path.
Result<std::string> save_text(const PathResolver& paths, std::string_view filename, std::string_view content);

// The code points of `text` a file name keeps: letters, digits, space, "-" and "_".
std::string name_letters(std::string_view text);

// The file name's stem: only letters, digits, space, "-" and "_", trimmed; "output" when nothing is left.
// No separator or dot survives, so no name can leave the folder or be hidden.
std::string clean_file_stem(std::string_view filename);

// "<application data folder>/exports", made with its parents; a Persian failure text when it cannot be.
Result<std::filesystem::path> make_exports_folder(const std::filesystem::path& app_data_dir);

// The writing step alone, into an existing folder: "<stem>.txt", else "<stem>_1.txt", "<stem>_2.txt"…
// The counter has no end, and a name that exists in any form is never written over.
Result<std::string> save_text_in(const std::filesystem::path& folder, std::string_view filename,
                                 std::string_view content);

// The same for a CSV table made by the interface: "<stem>.csv", "<stem>_1.csv"…
Result<std::string> save_csv(const PathResolver& paths, std::string_view filename, std::string_view content);
Result<std::string> save_csv_in(const std::filesystem::path& folder, std::string_view filename,
                                std::string_view content);

// And for a JSON file the program reads back (a counting rule set): "<stem>.json"…
Result<std::string> save_json(const PathResolver& paths, std::string_view filename, std::string_view content);

}  // namespace velmora
