// Reading a typed number: an optional "+" and digits only, bounded so long digit runs never overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// ASCII, Persian (۰–۹) and Arabic-Indic (٠–٩) digits read alike, mixed or not: a Persian keyboard
// types the latter two. Nothing for an empty text, a lone "+", any other character (sign, space,
// letter) or a value above max.
std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t max);

// 0–9 for a digit of any of the three scripts above, nothing otherwise.
std::optional<std::uint32_t> digit_value(char32_t c);

}  // namespace velmora
