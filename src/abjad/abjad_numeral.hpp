// A number written in abjad letters, largest letters first (786 → ذفو, 2000 → بغ).
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Thousands are the count written the same way followed by غ (a count of one is غ alone); 0 is "—".
// Unlike the calculation report's letter sum (2000 → غغ), the thousands are counted: 2000 → بغ.
std::string abjad_numeral(std::uint64_t n);

}  // namespace velmora
