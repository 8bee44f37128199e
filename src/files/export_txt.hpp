// The combined report of one input (every feature's report in turn) and its file in the exports folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/paths.hpp"
#include "support/result.hpp"

namespace velmora {

struct Dictionary;

// The whole combined text; without a dictionary the sections that need one are replaced by one line.
std::string combined_report(const Dictionary* dictionary, std::string_view input, std::uint64_t unix_seconds);

// "<stem>_<seconds>.txt": the stem keeps the input's letters, digits, "-" and "_" (at most 30), else "export".
std::string export_file_name(std::string_view input, std::uint64_t unix_seconds);

// Builds the report for the current time, writes it into the exports folder (replacing a file of the
// same name) and returns the file's display path. `dictionary` is null when none is loaded.
Result<std::string> export_txt(const PathResolver& paths, const Dictionary* dictionary, std::string_view input);
Result<std::string> export_txt(const PathResolver& paths, const Dictionary* dictionary, std::string_view input,
                               std::uint64_t unix_seconds);

}  // namespace velmora
