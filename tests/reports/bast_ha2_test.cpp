// Tests of the second block of phase 1: participation letters, path letters and jafr jame' readings.
#include "reports/bast_ha2.hpp"

#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

TEST(BastHa2Block, WithoutLettersIsEmpty) {
  for (const char* input : {"", "  ", "123"}) EXPECT_EQ(bast_ha2_block(input), "") << input;
}

TEST(BastHa2Block, MohammadWhole) {
  const std::string expected =
      "\n━━━ فاز ۱ (بخش ۲): مشارکت و جفر ━━━\n\n"
      "── مشارکت ──\n"
      "تربیع (۴ بخش): محمد\n"
      "تنصیف (۲ بخش): مم\n"
      "تکسیر: مد\n"
      "کبیر: ح\n"
      "وضعی: ی\n\n"
      "── حروف طریق ──\n"
      "متصله (با خود): " +
      repeated("خصخی", 7) +
      "\n"
      "منفصله (با خود): " +
      repeated("خصخی", 7) +
      "\n\n"
      "── جفر جامع ──\n"
      "صعودی ۱: د\n"
      "صعودی ۲: دح\n"
      "زوجی کبیر: رر\n"
      "زوجی وضعی: شخ\n"
      "نطق: دحاخ\n"
      "وفقی: عر\n";
  EXPECT_EQ(bast_ha2_block("محمد"), expected);
}

TEST(BastHa2Block, ShortTexts) {
  const std::string one = bast_ha2_block("ب");
  for (const char* label : {"تربیع (۴ بخش)", "تنصیف (۲ بخش)", "تکسیر", "کبیر", "زوجی کبیر", "وفقی"}) {
    EXPECT_EQ(field(one, label), "ب") << label;
  }
  // 2 + 2 with no carry, 28 times.
  EXPECT_EQ(field(one, "متصله (با خود)"), repeated("د", 28));

  const std::string three = bast_ha2_block("بجد");
  EXPECT_EQ(field(three, "تربیع (۴ بخش)"), "بجد");
  EXPECT_EQ(field(three, "تنصیف (۲ بخش)"), "بج");
  EXPECT_EQ(field(three, "تکسیر"), "بد");
  EXPECT_EQ(field(three, "زوجی وضعی"), "بجد");
  EXPECT_EQ(field(three, "وفقی"), "بجد");
}

TEST(BastHa2Block, PathCarriesInBase28) {
  // 2000 → 12 (ل), carry 71; 71 + 2000 = 2071 → 27 (ظ), carry 73; 2073 → 1 (ا), carry 74.
  EXPECT_EQ(field(bast_ha2_block("غغ"), "متصله (با خود)").substr(0, 6), "لظا");
}

TEST(BastHa2Block, BlocksOfFour) {
  // Blocks ابجد | هوزح | ط: running sums 10, 36, 45 (parts 1, 2, 2; pages 10, 8, 17).
  const std::string block = bast_ha2_block("ابجدهوزحط");
  EXPECT_EQ(field(block, "صعودی ۱"), "ابب");
  EXPECT_EQ(field(block, "صعودی ۲"), "ایبحبف");
  // ا+ب = 3 → ج, د×ج = 12 → ل; ه+و = 11 → ک, ح×ز = 56 → غ; the short block is copied.
  EXPECT_EQ(field(block, "زوجی کبیر"), "جلکغط");
  // ا+د = 5 → ه, ج+ب = 5 → ه; ه+ح = 13 → م, ز+و = 13 → م.
  EXPECT_EQ(field(block, "وفقی"), "ههممط");
  // Positions 0, 2, 4, 6 of nine letters.
  EXPECT_EQ(field(block, "تربیع (۴ بخش)"), "اجهز");
}

TEST(BastHa2Block, ProductsUseTheSystemsValues) {
  // غ غ غ غ: kabir 1000 + 1000 = 2000 → ل and 1000 × 1000 = 1000000 → 8 → ح;
  // vazi 28 + 28 = 56 → غ and 28 × 28 = 784 → غ.
  const std::string block = bast_ha2_block("غغغغ");
  EXPECT_EQ(field(block, "زوجی کبیر"), "لح");
  EXPECT_EQ(field(block, "زوجی وضعی"), "غغ");
}

}  // namespace
}  // namespace velmora
