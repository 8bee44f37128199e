// Phase 5 of the calculation report: three more placements in the jafr jame' table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reports/calc_jafr.hpp"

namespace velmora {

class ReportWriter;

// The number plus every step of its digit descent, placed like the first reading.
JafrCoordinates kamel_by_sum(std::uint32_t n);
// The base number shifted half a table (392); jozv reaches 29 when the shift lands on 784.
JafrCoordinates kamel_by_subtraction(std::uint32_t n);
// Twice the number for the page, three times for the row (both wrap at 2^32).
JafrCoordinates kamel_mixed(std::uint32_t n);

// Each full group of four letters gives four letters of pair sums; shorter texts stay as they are.
std::u32string four_letter_combination(std::u32string_view text);

// The phase-5 block, beginning with its empty line and title.
std::string jafr_kamel_block(std::string_view input);
// The same, written at the end of `out`.
void write_jafr_kamel_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
