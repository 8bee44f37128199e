// Reading a typed number: an optional "+" and digits only, bounded so long digit runs never overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// ASCII, Persian (۰–۹) and Arabic-Indic (٠–٩) digits read alike, mixed or not: a Persian keyboard
// types the latter two. Nothing for an empty text, a lone "+", any other character (sign, space,
// letter) or a value above max.
std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t max);

// Why a text that parse_decimal refused is no whole number up to max: typed as a number with a sign, a
// decimal point or too many digits, or not typed as a number at all.
enum class NumberFault { not_a_number, negative, fraction, too_large };
NumberFault number_fault(std::string_view text);

// The number in Persian digits (۰–۹), a minus sign kept: what the program's Persian sentences show.
std::string persian_digits(std::int64_t n);

// 0–9 for a digit of any of the three scripts above, nothing otherwise.
std::optional<std::uint32_t> digit_value(char32_t c);

}  // namespace velmora
