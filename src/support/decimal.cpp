// Reading a typed number: an optional "+" and digits (ASCII, Persian or Arabic-Indic), bounded by the caller's maximum.
#include "support/decimal.hpp"

#include <algorithm>
#include <string>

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

namespace {

bool all_digits(std::u32string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) { return digit_value(c).has_value(); });
}

// Digits of any of the three scripts, with one decimal point (ASCII or Arabic) among them.
bool reads_as_decimal_fraction(std::u32string_view text) {
  bool point = false, digits = false;
  for (char32_t c : text) {
    if (digit_value(c)) {
      digits = true;
    } else if ((c == U'.' || c == U'٫') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && point;
}

}  // namespace

NumberFault number_fault(std::string_view text) {
  const std::u32string typed = decode_utf8(text);
  const std::u32string_view unsigned_part = std::u32string_view(typed).substr(typed.starts_with(U'+') ? 1 : 0);
  if (all_digits(unsigned_part)) return NumberFault::too_large;
  if ((typed.starts_with(U'-') || typed.starts_with(U'−')) &&
      (all_digits(typed.substr(1)) || reads_as_decimal_fraction(typed.substr(1))))
    return NumberFault::negative;
  if (reads_as_decimal_fraction(unsigned_part)) return NumberFault::fraction;
  return NumberFault::not_a_number;
}

std::string persian_digits(std::int64_t n) {
  std::string out;
  for (const char c : std::to_string(n)) {
    if (c == '-') {
      out += c;
      continue;
    }
    // The Extended Arabic-Indic digits U+06F0..U+06F9 are DB B0..DB B9 in UTF-8.
    out += '\xDB';
    out += static_cast<char>(0xB0 + (c - '0'));
  }
  return out;
}

}  // namespace velmora
