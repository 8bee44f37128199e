// Tests for the magic squares: exact grids, checked sums over a spread of values, and the boundaries.
#include "reports/wafq.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

// The lines are the rows, the columns and the two diagonals: 8 for a 3×3 square, 10 for a 4×4 one.
// The count is checked first because all_of is true for an empty list.
bool every_line_adds_to(const MagicSquare& square, std::uint32_t sum) {
  const auto sums = line_sums(square);
  return sums.size() == 2 * square.size + 2 &&
         std::all_of(sums.begin(), sums.end(), [&](std::uint64_t s) { return s == sum; });
}

TEST(Wafq, KnownGrids) {
  const auto muhammad = wafq_4x4(92);
  ASSERT_TRUE(muhammad);
  // 92 is 58 more than the 34 of the last grid below, or 4×14 with 2 left over. Every cell grows
  // by 14, and the 2 goes to the cells that held 13 to 16, which stand once in each row, column
  // and diagonal.
  EXPECT_EQ(muhammad.value().cells,
            (std::vector<std::uint32_t>{22, 25, 30, 15, 29, 16, 21, 26, 17, 32, 23, 20, 24, 19, 18, 31}));
  const auto basmala = wafq_3x3(786);
  ASSERT_TRUE(basmala);
  // (786−15)/3 = 257 is added to each cell of the square for 15, so 4 becomes 261.
  EXPECT_EQ(basmala.value().cells, (std::vector<std::uint32_t>{261, 266, 259, 260, 262, 264, 265, 258, 263}));
  EXPECT_EQ(wafq_3x3(15).value().cells, (std::vector<std::uint32_t>{4, 9, 2, 3, 5, 7, 8, 1, 6}));
  EXPECT_EQ(wafq_4x4(34).value().cells,
            (std::vector<std::uint32_t>{8, 11, 14, 1, 13, 2, 7, 12, 3, 16, 9, 6, 10, 5, 4, 15}));
}

TEST(Wafq, EveryLineAddsUpOverASpreadOfValues) {
  // 34 to 37 cover the four remainders left after taking away 34 and dividing by 4; the last value
  // is the largest 32-bit one.
  for (std::uint32_t s : {34u, 35u, 36u, 37u, 38u, 92u, 110u, 786u, 1000u, 12345u, 999999u, 4294967295u}) {
    const auto four = wafq_4x4(s);
    ASSERT_TRUE(four) << s;
    EXPECT_TRUE(every_line_adds_to(four.value(), s)) << s;
    const auto three = wafq_3x3(s);
    EXPECT_EQ(static_cast<bool>(three), s % 3 == 0) << s;
    if (three) {
      EXPECT_TRUE(every_line_adds_to(three.value(), s)) << s;
    }
  }
  for (std::uint32_t s = 15; s < 3000; s += 3) EXPECT_TRUE(every_line_adds_to(wafq_3x3(s).value(), s)) << s;
  for (std::uint32_t s = 34; s < 3000; ++s) EXPECT_TRUE(every_line_adds_to(wafq_4x4(s).value(), s)) << s;
}

TEST(Wafq, BoundariesAndValuesWithoutASquare) {
  EXPECT_FALSE(wafq_3x3(14));
  EXPECT_TRUE(wafq_3x3(15));
  EXPECT_FALSE(wafq_3x3(12));  // divisible by 3 but too small
  EXPECT_FALSE(wafq_3x3(92));  // large enough, not divisible by 3
  EXPECT_FALSE(wafq_4x4(33));
  EXPECT_TRUE(wafq_4x4(34));
  EXPECT_EQ(wafq_3x3(92).error(), "وفق ۳×۳ برای 92 ساخته نمی\u200cشود: عدد بر ۳ بخش\u200cپذیر نیست.");
  // 14 is both too small and not divisible by 3; the message must name the minimum.
  EXPECT_NE(wafq_3x3(14).error().find("۱۵"), std::string::npos);
  EXPECT_NE(wafq_4x4(33).error().find("۳۴"), std::string::npos);
}

TEST(Wafq, CommandResultForAWordAndForDigits) {
  const auto word = wafq("  محمد ");
  ASSERT_TRUE(word);
  const nlohmann::json& value = word.value();
  EXPECT_EQ(value["number"], 92);
  EXPECT_EQ(value["letters"], "صب");
  ASSERT_EQ(value["squares"].size(), 2u);
  // 92 has no 3×3 square, yet the command succeeds and carries the error in that square's place.
  EXPECT_TRUE(value["squares"][0].contains("error"));
  const auto& four = value["squares"][1];
  EXPECT_EQ(four["cells"][0], nlohmann::json({22, 25, 30, 15}));
  EXPECT_EQ(four["letters"][0], nlohmann::json({"کب", "که", "ل", "یه"}));
  EXPECT_EQ(four["lineSums"].size(), 10u);
  EXPECT_EQ(four["holds"], true);

  // Persian digits are taken as the number itself, not as letters to add up.
  const auto digits = wafq("۷۸۶");
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits.value()["squares"][0]["cells"][1], nlohmann::json({260, 262, 264}));
  EXPECT_EQ(digits.value()["squares"][0]["lineSums"].size(), 8u);

  EXPECT_FALSE(wafq("   "));
}

}  // namespace
}  // namespace velmora
