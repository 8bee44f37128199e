// Reading a typed number: an optional "+" and ASCII digits only, bounded so long digit runs never overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Nothing for an empty text, a lone "+", any other character (sign, space, Persian digit) or a value above max.
std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t max);

}  // namespace velmora
