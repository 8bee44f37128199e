// Phase 1 of the calculation report: rotations, the 28- and 360-row expansions and the other supplementary expansions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class ReportWriter;

// Letters whose kabir values add up to `number`, largest letters first (92 -> صب).
std::u32string greedy_letters_summing_to(std::uint32_t number);

// The phase block. It has no leading empty line (it follows the letter table's own);
// without letters it is "—" with no line feed.
std::string bast_ha_block(std::string_view input);
// The same, written at the end of `out`.
void write_bast_ha_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
