// Tests of the phase-4 block: letters by the five orders, avilmana groups and the vowel cycle.
#include "reports/erab.hpp"

#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

// The whole block is compared at once, so blank lines and the space left after an empty group's
// colon count too. Vowels go by position, not by letter: the first م takes kasra, while the
// second, in third place, takes damma.
TEST(ErabBlock, MohammadWhole) {
  const std::string expected =
      "\n━━━ فاز ۴: اعراب ━━━\n\n"
      "── مرتب\u200cسازی بر اساس توالی ──\n"
      "ابجد: دحمم\n"
      "ابتث: حدمم\n"
      "اهطم: ممدح\n"
      "ایقغ: دممح\n"
      "اویلمنع: ممحد\n\n"
      "── جفر جامع (۴ دسته ۷ حرفی) ──\n"
      "دسته ۱ (ا و ی ل م ن ع): مم\n"
      "دسته ۲ (ج ز ک س ف ت ح): ح\n"
      "دسته ۳ (ه ر ش ت ذ ص ط): \n"
      "دسته ۴ (ب د خ ظ غ ض ق): د\n\n"
      "── عنصری جفر جامع ──\n"
      "م → کسره\n"
      "ح → فتحه\n"
      "م → ضمه\n"
      "د → سکون\n\n"
      "با علامت: م\u0650ح\u064Eم\u064Fد\u0652\n";
  EXPECT_EQ(erab_block("محمد"), expected);
}

// Letters outside every order keep their input order after all letters inside it.
TEST(ErabBlock, OutsideLettersSortLastInInputOrder) {
  const std::string block = erab_block("xپyبا");
  const char* const lines[] = {
      "ابجد: ابxپy",
      "ابتث: ابxپy",
      "اهطم: ابxپy",
      "ایقغ: ابxپy",
      "اویلمنع: ابxپy",
      "دسته ۱ (ا و ی ل م ن ع): ا",
      "دسته ۲ (ج ز ک س ف ت ح): ",
      "دسته ۴ (ب د خ ظ غ ض ق): ب",
      "پ → فتحه",
  };
  for (const char* line : lines) EXPECT_TRUE(has_line(block, line)) << line;
}

TEST(ErabBlock, EqualLettersKeepTheirOrderAndVowelsCycle) {
  // ت stands in the third label but belongs to group 2; ث to no group.
  const std::string block = erab_block("ثتبثت");
  EXPECT_TRUE(has_line(block, "ابجد: بتتثث"));
  EXPECT_TRUE(has_line(block, "اهطم: بتتثث"));
  EXPECT_TRUE(has_line(block, "دسته ۲ (ج ز ک س ف ت ح): تت"));
  EXPECT_TRUE(has_line(block, "دسته ۳ (ه ر ش ت ذ ص ط): "));
  EXPECT_TRUE(has_line(block, "دسته ۴ (ب د خ ظ غ ض ق): ب"));
  EXPECT_TRUE(has_line(block, "دسته ۱ (ا و ی ل م ن ع): "));
  EXPECT_TRUE(block.ends_with("\n\nبا علامت: ث\u0650ت\u064Eب\u064Fث\u0652ت\u0650\n"));
  EXPECT_TRUE(has_line(block, "ت → کسره"));
}

// Digits are not letters, so 123 leaves every order and group empty. The headings and labels still
// print, unlike emtizaj_block, which returns an empty string for such input.
TEST(ErabBlock, LetterlessInput) {
  const std::string expected =
      "\n━━━ فاز ۴: اعراب ━━━\n\n"
      "── مرتب\u200cسازی بر اساس توالی ──\n"
      "ابجد: \nابتث: \nاهطم: \nایقغ: \nاویلمنع: \n\n"
      "── جفر جامع (۴ دسته ۷ حرفی) ──\n"
      "دسته ۱ (ا و ی ل م ن ع): \n"
      "دسته ۲ (ج ز ک س ف ت ح): \n"
      "دسته ۳ (ه ر ش ت ذ ص ط): \n"
      "دسته ۴ (ب د خ ظ غ ض ق): \n\n"
      "── عنصری جفر جامع ──\n\n"
      "با علامت: \n";
  EXPECT_EQ(erab_block("123"), expected);
}

TEST(ErabBlock, LongInputSortsStably) {
  std::string input;
  std::string by_abjad;
  for (int i = 0; i < 2500; ++i) input += "غxبا";
  // The expected text is built run by run in abjad order, with x last because it has no place
  // there. Each round of the input gives one letter to each run.
  for (const char* part : {"ا", "ب", "غ", "x"}) {
    for (int i = 0; i < 2500; ++i) by_abjad += part;
  }
  EXPECT_TRUE(has_line(erab_block(input), "ابجد: " + by_abjad));
}

}  // namespace
}  // namespace velmora
