// Phase 4 of the calculation report: letters sorted by the five orders, avilmana groups, vowels.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ReportWriter;

// The whole phase-4 block for a raw input, starting with its empty line and heading.
std::string erab_block(std::string_view input);
// The same, written at the end of `out`.
void write_erab_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
