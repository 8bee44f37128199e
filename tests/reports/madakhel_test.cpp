// Tests of the phase-3 block: entry numbers and letter splits.
#include "reports/madakhel.hpp"

#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

// The abjad total is 92 and the vazi total 38 over four letters, so the entry numbers are 92 + 38
// = 130, 92 / 4 = 23 and 92 × 38 / 4 = 874. The rank split goes by abjad value: ح (8) and د (4)
// are units, م (40) is a ten.
TEST(MadakhelBlock, MohammadWhole) {
  const std::string expected =
      "\n━━━ فاز ۳: مداخل ━━━\n\n"
      "── مداخل اربعه ──\n"
      "کبیر: 92\n"
      "وسیط مجموعی: 130\n"
      "وسیط کبیر: 23\n"
      "صغیر: 874\n\n"
      "── تفکیک به رتبه ──\n"
      "آحاد: حد\n"
      "عشرات: مم\n"
      "مات: \n"
      "الوف: \n\n"
      "── تفکیک ملفوظی/ملیوبی/مسروری ──\n"
      "ملفوظی: د\n"
      "ملیوبی: مم\n"
      "مسروری: ح\n\n"
      "── تفکیک مهمله/معجمه ──\n"
      "مهمله: محمد\n"
      "معجمه: \n\n"
      "── تفکیک نورانی/ظلمانی ──\n"
      "نورانی: محم\n"
      "ظلمانی: د\n\n"
      "── تفکیک صوامت/نواطق ──\n"
      "صوامت: محمد\n"
      "نواطق: \n\n"
      "── تفکیک متواخیه/غیرمتواخیه ──\n"
      "متواخیه: مم\n"
      "غیرمتواخیه: حد\n\n"
      "── یکی در میان ──\n"
      "فرد: مم\n"
      "زوج: حد\n\n"
      "── تفکیک ثالثه (۶ سطر) ──\n"
      "ملفوظی × مهمله: د\n"
      "ملفوظی × معجمه: \n"
      "ملیوبی × مهمله: مم\n"
      "ملیوبی × معجمه: \n"
      "مسروری × مهمله: ح\n"
      "مسروری × معجمه: \n";
  EXPECT_EQ(madakhel_block("محمد"), expected);
  // Marks, spaces and Arabic letter forms are normalised away first.
  EXPECT_EQ(madakhel_block(" مُحَمَّد "), expected);
}

// ه has no name class, غ no dots, پ counts as ب but has no class, a Latin letter is worth 0.
TEST(MadakhelBlock, SplitsOfUnusualLetters) {
  // Each two-way split places all six letters, x included. The three name classes leave out ه, پ
  // and x, so these are missing from the mixed lines as well, even though پ has dots. Odd and even
  // count positions from one: ه, ن, پ against غ, و, x.
  const std::string block = madakhel_block("هغنوپx");
  const char* const lines[] = {
      "آحاد: هوپx",       "عشرات: ن",          "مات: ",
      "الوف: غ",          "ملفوظی: غ",         "ملیوبی: نو",
      "مسروری: ",         "مهمله: هغوx",       "معجمه: نپ",
      "نورانی: هن",       "ظلمانی: غوپx",      "صوامت: هو",
      "نواطق: غنپx",      "متواخیه: هنو",      "غیرمتواخیه: غپx",
      "فرد: هنپ",         "زوج: غوx",          "ملفوظی × مهمله: غ",
      "ملفوظی × معجمه: ", "ملیوبی × مهمله: و", "ملیوبی × معجمه: ن",
  };
  for (const char* line : lines) EXPECT_TRUE(has_line(block, line)) << line;
  // The block ends with the last mixed line.
  EXPECT_TRUE(block.ends_with("\nمسروری × معجمه: \n"));
}

TEST(MadakhelBlock, ProductWrapsInThirtyTwoBits) {
  // 400 × غ: K = 400000, V = 11200; K × V = 4480000000 wraps to 185032704, div 400.
  std::string input;
  // The product is 28000 × n² for n letters, so it needs at least 392 of them to wrap: 391 gives
  // 4,280,668,000, still below 2^32.
  for (int i = 0; i < 400; ++i) input += "غ";
  const std::string block = madakhel_block(input);
  EXPECT_TRUE(has_line(block, "وسیط مجموعی: 411200"));
  EXPECT_TRUE(has_line(block, "وسیط کبیر: 1000"));
  // 185032704 / 400 is 462581.76 and the fraction is dropped; an unwrapped product would give
  // 11200000.
  EXPECT_TRUE(has_line(block, "صغیر: 462581"));
}

// The divisor of both quotients is the letter count, which is zero here, so they must come out as
// 0 without a division. The digits are not read as a number either, hence a total of 0.
TEST(MadakhelBlock, LetterlessInputHasNoQuotients) {
  const std::string block = madakhel_block("123");
  EXPECT_TRUE(block.starts_with("\n━━━ فاز ۳: مداخل ━━━\n\n── مداخل اربعه ──\nکبیر: 0\n"));
  EXPECT_TRUE(has_line(block, "وسیط کبیر: 0"));
  EXPECT_TRUE(has_line(block, "صغیر: 0"));
  EXPECT_TRUE(has_line(block, "فرد: "));
  EXPECT_TRUE(has_line(block, "زوج: "));
}

TEST(MadakhelBlock, LongInputKeepsEveryLetter) {
  std::string input;
  for (int i = 0; i < 2500; ++i) input += "ابغث";
  const std::string block = madakhel_block(input);
  // Only غ reaches 1000, once in each round; ث at 500 stays among the hundreds.
  std::string thousands;
  for (int i = 0; i < 2500; ++i) thousands += "غ";
  EXPECT_TRUE(has_line(block, "الوف: " + thousands));
  // A round adds 1503, so the total is 3,757,500 and does not wrap.
  EXPECT_TRUE(has_line(block, "کبیر: " + std::to_string(2500 * (1 + 2 + 1000 + 500))));
}

}  // namespace
}  // namespace velmora
