// Reading what a user typed as a number: any of the three digit sets, else the kabir value of its letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "abjad/result.hpp"

namespace velmora {

// Persian (U+06F0–06F9) and Arabic-Indic (U+0660–0669) digits become ASCII ones; nothing else changes.
std::string ascii_digits(std::string_view text);

// The trimmed input as an unsigned 32-bit decimal in any digit set, or else the kabir value of its
// characters, read the way the jafr table reads its input. A blank input is a failure.
Result<std::uint32_t> number_or_kabir_value(std::string_view input);

}  // namespace velmora
