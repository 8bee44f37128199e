#include "chronogram/year_range.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

namespace velmora {

std::string persian_digits(std::int64_t n) {
  static constexpr std::array<std::string_view, 10> DIGITS = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string out;
  for (char c : std::to_string(n)) out += c == '-' ? std::string_view("-") : DIGITS[c - '0'];
  return out;
}

const std::string& year_range_text() {
  static const std::string text =
      fmt::format("از {} تا {}", persian_digits(CHRONOGRAM_MIN_YEAR), persian_digits(CHRONOGRAM_MAX_YEAR));
  return text;
}

}  // namespace velmora
