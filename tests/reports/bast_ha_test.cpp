// Tests of the phase-1 block: rotations, expansions, gatherings and the numeric sums.
#include "reports/bast_ha.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

// The text after "label: " on the first line that starts with it; "<missing>" when no line does.
// The line that follows a heading line.
std::string line_after(const std::string& block, const std::string& heading) {
  const std::size_t at = block.find(heading + "\n");
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + heading.size() + 1;
  return block.substr(start, block.find('\n', start) - start);
}

TEST(BastHaBlock, WithoutLettersIsADashWithoutLineFeed) {
  for (const char* input : {"", "   ", "123", "۱۲۳ ؟!"}) EXPECT_EQ(bast_ha_block(input), "—") << input;
}

TEST(BastHaBlock, StartsWithItsHeadingAndEndsWithTheFiveStepRotation) {
  const std::string block = bast_ha_block("محمد");
  EXPECT_EQ(block.rfind("━━━ فاز ۱: بسط\u200cهای تکمیلی ━━━\n\n── بسط موقعیتی (چرخش از انتها) ──\n", 0), 0u);
  const std::string ending = "── تدویر ابجد (۵ گام) ──\nصمصط\n";
  ASSERT_GE(block.size(), ending.size());
  EXPECT_EQ(block.substr(block.size() - ending.size()), ending);
}

TEST(BastHaBlock, RotationsFromTheEnd) {
  // Five letters: by 4 the last four come first; by 6 and more the text stays.
  const std::string block = bast_ha_block("ابجده");
  EXPECT_EQ(field(block, "تملیک (۴)"), "بجدها");
  EXPECT_EQ(field(block, "اعوان (۲)"), "دهابج");
  EXPECT_EQ(field(block, "اقران ۱ (۳)"), "جدهاب");
  EXPECT_EQ(field(block, "اقران ۲"), "هادبج");
  EXPECT_EQ(field(block, "ادواری"), "هادبج");
  for (const char* label : {"عبید (۶)", "تزویج (۷)", "تضاد (۱۲)"}) EXPECT_EQ(field(block, label), "ابجده") << label;
  // An odd count leaves the middle letter out of the pairs.
  EXPECT_EQ(field(block, "احباب"), "هادب");
}

TEST(BastHaBlock, AhbabStopsAtFivePairs) {
  EXPECT_EQ(field(bast_ha_block("ابجدهوزحطیک"), "احباب"), "کایبطجحدزه");
  // Nine letters still take n div 2 pairs.
  EXPECT_EQ(field(bast_ha_block("ابجدهوزحط"), "احباب"), "طاحبزجود");
}

TEST(BastHaBlock, OneLetterStaysItselfEverywhere) {
  const std::string block = bast_ha_block("ب");
  for (const char* label : {"تملیک (۴)", "اعوان (۲)", "اقران ۲", "تضاد (۱۲)", "سطر 1", "سطر 5", "سطر 360"}) {
    EXPECT_EQ(field(block, label), "ب") << label;
  }
  EXPECT_EQ(field(block, "احباب"), "");
  // The letter paired with itself: 2 + 2 and 2 × 2.
  EXPECT_EQ(field(block, "تجمیع کبیر طرح ۲۸"), "د");
  EXPECT_EQ(field(block, "تضریب کبیر طرح ۲۸"), "د");
}

TEST(BastHaBlock, ExpansionRowsChainFromTheText) {
  const std::string block = bast_ha_block("محمد");
  EXPECT_EQ(field(block, "سطر 1"), "محمد");
  // م+ح+م = 88 → د, ح+م+د = 52 → خ, م+د+م = 84 → غ, د+م+ح = 52 → خ.
  EXPECT_EQ(field(block, "سطر 2"), "دخغخ");
  EXPECT_NE(block.find("سطر 5: دخدص\n…\n\n── بسط ۳۶۰ (سطر\u200cهای نمونه) ──\nسطر 2: دخغخ\n"), std::string::npos);
  EXPECT_NE(block.find("\nسطر 360: عضتض\n…\n\n"), std::string::npos);
}

TEST(BastHaBlock, JafrSuffixFollowsTheGathering) {
  const std::string block = bast_ha_block("محمد");
  // ر + ر = 400: part 15, page 8, row 4, cell 17.
  EXPECT_EQ(field(block, "تجمیع کبیر + جفر"), "ررعع (جزو=15 صفحه=8 سطر=4 خانه=17)");
  EXPECT_EQ(field(block, "تضریب ترتیبی"), field(block, "تضریب کبیر وضعی"));
  // Latin letters gather to غ غ, whose 2000 still names a place.
  EXPECT_EQ(field(bast_ha_block("xy"), "تجمیع کبیر + جفر"), "غغ (جزو=16 صفحه=12 سطر=18 خانه=25)");
}

TEST(BastHaBlock, NumericSums) {
  const std::string block = bast_ha_block("محمد");
  EXPECT_EQ(field(block, "جمع لفظی"), "صادبا");  // 92 = ص ب
  EXPECT_EQ(field(block, "عددی"), "224");        // میم + حا + میم + دال
  // میمحامیمدال (11) grows by لام, الف, دال to 20 letters: 224 + 71 + 111 + 35.
  EXPECT_EQ(field(block, "عددی بینات"), "441");
  // A spelling of four letters (بایا) needs nothing added.
  EXPECT_EQ(field(bast_ha_block("بی"), "عددی بینات"), "14");
  // A letter without a name adds nothing but does not stop the sum.
  EXPECT_EQ(field(bast_ha_block("بپب"), "عددی"), "6");
}

TEST(BastHaBlock, DehdarDivisions) {
  const std::string block = bast_ha_block("محمد");
  EXPECT_EQ(field(block, "عدد"), "92");
  EXPECT_EQ(field(block, "÷ 1"), "خارج=92 باقیمانده=0 → غ");
  EXPECT_EQ(field(block, "÷ 3"), "خارج=30 باقیمانده=2 → ب");
  // Letters without value: K = 0.
  const std::string zero = bast_ha_block("abc");
  EXPECT_EQ(field(zero, "جمع لفظی"), "");
  for (const char* label : {"÷ 1", "÷ 2", "÷ 3"}) EXPECT_EQ(field(zero, label), "خارج=0 باقیمانده=0 → غ") << label;
}

TEST(BastHaBlock, GreatSecretTwoRounds) {
  // Round 1: مدحم → (م,د) ف (ح,م) ش; round 2 on محمدفش: مشحفمد → و ذ ف.
  EXPECT_EQ(line_after(bast_ha_block("محمد"), "── سری اعظم (۲ مرحله) ──"), "محمدفشوذف");
  // An odd letter is copied: ب gives ب, then بب gives د.
  EXPECT_EQ(line_after(bast_ha_block("ب"), "── سری اعظم (۲ مرحله) ──"), "ببد");
}

TEST(NumberToLetters, LargestLettersFirst) {
  const std::vector<std::pair<std::uint32_t, std::u32string>> cases = {
      {0, U""}, {1, U"ا"}, {92, U"صب"}, {2001, U"غغا"}, {1999, U"غظصط"},
  };
  for (const auto& [number, letters] : cases) EXPECT_EQ(greedy_letters_summing_to(number), letters) << number;
}

TEST(BastHaBlock, LongInputWorks) {
  std::string input;
  for (int i = 0; i < 2500; ++i) input += "محمد";
  const std::string block = bast_ha_block(input);
  EXPECT_EQ(field(block, "عدد"), "230000");
  EXPECT_EQ(field(block, "سطر 1").size(), input.size());
  EXPECT_EQ(field(block, "سطر 360").size(), input.size());
}

}  // namespace
}  // namespace velmora
