// Reading a typed number: an optional "+" and digits (ASCII, Persian or Arabic-Indic), bounded by the caller's maximum.
#include "support/decimal.hpp"

#include "support/utf8.hpp"

namespace velmora {

std::optional<std::uint32_t> digit_value(char32_t c) {
  for (const char32_t zero : {U'0', U'\u06F0', U'\u0660'}) {
    if (c >= zero && c <= zero + 9) return static_cast<std::uint32_t>(c - zero);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char32_t c : decode_utf8(text)) {
    const auto digit = digit_value(c);
    if (!digit) return std::nullopt;
    if (*digit > max || value > (max - *digit) / 10) return std::nullopt;  // max - digit must not wrap
    value = value * 10 + *digit;
  }
  return value;
}

}  // namespace velmora
