// Tests for the comparison table: a row per line, exact totals, and what it refuses.
#include "reports/compare_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(CompareWords, OneRowPerLineWithEverySystem) {
  const auto table = compare_words("محمد\n\n  شمس \r\n");
  ASSERT_TRUE(table);
  const nlohmann::json& t = table.value();
  EXPECT_EQ(t["columns"], nlohmann::json({"متن", "ابجد کبیر", "ابجد وضعی", "ابتث", "اهطم", "ایقغ", "اویلمنع",
                                          "ابجد مغربی", "تعداد حروف", "ریشه رقمی"}));
  ASSERT_EQ(t["rows"].size(), 2u);
  EXPECT_EQ(t["rows"][0][0], "محمد");
  EXPECT_EQ(t["rows"][0][1], 92);
  EXPECT_EQ(t["rows"][0][2], 38);
  EXPECT_EQ(t["rows"][0][7], 92);
  EXPECT_EQ(t["rows"][0][8], 4);
  EXPECT_EQ(t["rows"][0][9], 2);
  EXPECT_EQ(t["rows"][1][0], "شمس");
  EXPECT_EQ(t["rows"][1][1], 400);
  EXPECT_EQ(t["rows"][1][7], 1340);
  EXPECT_EQ(t["rows"][1][9], 4);
}

// Our own table sums exactly: a line of 4,294,968 × غ is 4,294,968,000, not 704.
TEST(CompareWords, TotalsDoNotWrap) {
  std::string line;
  for (int i = 0; i < 4294968; ++i) line += "غ";
  const auto table = compare_words(line + "\nغ");
  ASSERT_TRUE(table);
  const nlohmann::json& row = table.value()["rows"][0];
  EXPECT_EQ(row[1].get<std::uint64_t>(), 4294968000u);
  EXPECT_EQ(row[2].get<std::uint64_t>(), 28u * 4294968);
  EXPECT_EQ(row[8], 4294968);
  EXPECT_EQ(row[9], 6);  // 4+2+9+4+9+6+8 = 42 → 6
}

TEST(CompareWords, RefusesNothingAndTooMuch) {
  EXPECT_FALSE(compare_words(" \n \n"));
  std::string many;
  for (std::size_t i = 0; i <= COMPARE_MAX_LINES; ++i) many += "علی\n";
  const auto refused = compare_words(many);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("5001"), std::string::npos);
}

}  // namespace
}  // namespace velmora
