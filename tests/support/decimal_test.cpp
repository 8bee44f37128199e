// Typed numbers: what reads as a number and what falls through to the letter path.
#include "support/decimal.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr std::uint64_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

TEST(ParseDecimal, AcceptsPlusAndDigitsOfThreeScriptsWithinTheBound) {
  const struct {
    const char* text;
    std::uint64_t max;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {"3135", U32_MAX, 3135},
      {"+15", U32_MAX, 15},
      {"007", U32_MAX, 7},
      {"4294967295", U32_MAX, 4294967295u},
      {"4294967296", U32_MAX, std::nullopt},
      {"99999999999999999999", U32_MAX, std::nullopt},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max(), 18446744073709551615u},
      {"18446744073709551616", std::numeric_limits<std::uint64_t>::max(), std::nullopt},
      {"", U32_MAX, std::nullopt},
      {"+", U32_MAX, std::nullopt},
      {"-", U32_MAX, std::nullopt},
      {"-7", U32_MAX, std::nullopt},
      {"++5", U32_MAX, std::nullopt},
      {"12 34", U32_MAX, std::nullopt},
      // Persian (U+06F0..) and Arabic-Indic (U+0660..) digits count as 0-9, mixed or not.
      {"۳۱۳۵", U32_MAX, 3135},
      {"٣١٣٥", U32_MAX, 3135},
      {"+۱۵", U32_MAX, 15},
      {"۳1٣5", U32_MAX, 3135},
      {"۰۰۷", U32_MAX, 7},
      {"۴۲۹۴۹۶۷۲۹۵", U32_MAX, 4294967295u},
      {"۴۲۹۴۹۶۷۲۹۶", U32_MAX, std::nullopt},
      {"۱۲ ۳۴", U32_MAX, std::nullopt},
      {"-۵", U32_MAX, std::nullopt},
      {"۱۲a", U32_MAX, std::nullopt},
      // Neighbours of the digit blocks are no digits: Arabic decimal separator, Persian letters.
      {"۱٫۵", U32_MAX, std::nullopt},
      {"\u06EF", U32_MAX, std::nullopt},
      {"\u06FA", U32_MAX, std::nullopt},
      {"\u066A", U32_MAX, std::nullopt},
      {"\xff", U32_MAX, std::nullopt},
      // Small bounds: a digit above max must not wrap max - digit.
      {"7", 5, std::nullopt},
      {"5", 5, 5},
      {"0", 0, 0},
      {"1", 0, std::nullopt},
      {"9", 9, 9},
      {"10", 9, std::nullopt},
      {"12", 12, 12},
      {"13", 12, std::nullopt},
      {"19", 12, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_decimal(c.text, c.max), c.expected) << c.text;
}

}  // namespace
}  // namespace velmora
