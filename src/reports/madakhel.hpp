// Phase 3 of the calculation report: the four entry numbers and the letter splits.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ReportWriter;

// The whole phase-3 block for a raw input, starting with its empty line and heading.
std::string madakhel_block(std::string_view input);
// The same, written at the end of `out`.
void write_madakhel_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
