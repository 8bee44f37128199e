// Tests of the six question-answer methods, their fragments and the phase-6 block.
#include "reports/porsesh.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/normalize.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Converts the UTF-32 fragments so they compare with plain literals; empty ones keep their place,
// since tests index into the result.
std::vector<std::string> fragments_utf8(const QuestionMethodResult& result) {
  std::vector<std::string> out;
  for (const auto& fragment : result.fragments) out.push_back(to_utf8(fragment));
  return out;
}

// The single methods take normalised text while porsesh_block takes it as typed, so tests that
// call a method directly go through this first.
std::u32string letters(std::string_view text) { return normalize_text(text); }

TEST(PorseshBlock, MohammadWhole) {
  // The numbers can be checked by hand. The letters are worth 40+8+40+4 = 92 and their ranks in
  // abjad order add to 13+8+13+4 = 38, so row 1 of the last method reads 92, 92+38 = 130, 92/4 =
  // 23 and 92×38/4 = 874. A number becomes a letter through its remainder modulo 28, with 0 giving
  // the 28th, غ: 92 leaves 8, ح, and 38 leaves 10, ی. The third method drops the repeated م, hence
  // 40+8+4 = 52.
  const std::string expected =
      "\n━━━ فاز ۶: پرسش و پاسخ ━━━\n\n"
      "── روش کلی ──\n"
      "گذشته: اخ\n"
      "حال: خا\n"
      "آینده: اخ\n\n"
      "── روش ایقغ ──\n"
      "بلوک 1: (کمتر از ۴ حرف)\n"
      "لفظ کل: \n"
      "تکسیر: \n\n"
      "── روش حاج ──\n"
      "سه سطر:\n"
      "  ۱: محد\n"
      "  ۲: \n"
      "  ۳: \n"
      "جمع کبیر: 52\n"
      "طرح ۲۸: 25\n"
      "تکسیر: مدح\n"
      "لقط ۷: محد\n"
      "سطر ۷-۱۰: خخخ\n\n"
      "── روش ترکیب عناصر ──\n"
      "طبایع: آتشی=80 بادی=0 آبی=0 خاکی=12\n"
      "دوبرابر: 160/0/0/24\n"
      "تبدیل: رغغخ\n"
      "جمع زوجی: رخ\n"
      "لفظ: راغینغینخاراخا\n"
      "تکسیر: رااخغایرناغخین\n\n"
      "── روش تنزلات حرفی ──\n"
      "بلوک 1: محمد\n"
      "  تثلیث: دخغخ\n"
      "  جمع کبیر: 2204\n"
      "  لفظ: را\n"
      "  تکسیر: را\n"
      "  تنزل: [2204, 8]\n\n"
      "── روش پانزده سطری ──\n"
      "سطر ۱ — مداخل اربعه: کبیر=92 وسیط\u200cمجموعی=130 وسیط\u200cکبیر=23 صغیر=874\n"
      "سطر ۲ — نظیره: ح\n"
      "سطر ۳ — نسبت (خانه ۹×۹): سطر=2 ستون=3\n"
      "سطر ۴ — نسبت با نظیره: سطر=3 ستون=2\n"
      "سطر ۵ — جمع/تفریق: 38 → ی\n"
      "سطر ۶ — اساس/نظیره: ر\n"
      "سطر ۷ — جابجایی: دمحم\n"
      "سطر ۸ — حاصل ۶ و ۷: ردمح\n"
      "سطر ۹ — حاصل ۸ و ۵: ردمحی\n"
      "سطر ۱۰ — وضعی: ردمحی\n"
      "سطر ۱۱ — قوا: ععدحع\n"
      "سطر ۱۲ — ۴ حرفی: ععدح\n"
      "سطر ۱۳ — مستحصله: دضضح\n"
      "سطر ۱۴ — نظیره ابجدی مستحصله: دععح\n"
      "سطر ۱۵ — تکسیر مؤخر و صدر: حدعع";
  EXPECT_EQ(porsesh_block("محمد"), expected);
  // Arabic letter forms fold before anything is computed.
  EXPECT_EQ(porsesh_block("  مُحَمَّد\n"), expected);
}

TEST(PorseshBlock, BlankInputGivesNothing) {
  EXPECT_EQ(porsesh_block(""), "");
  EXPECT_EQ(porsesh_block(" \t\n\u00A0"), "");
}

TEST(PorseshBlock, LetterlessInputStillGivesEveryMethod) {
  const std::string block = porsesh_block("123");
  const auto methods = question_methods(letters("123"));
  EXPECT_EQ(methods[0].text, "\n");
  EXPECT_EQ(methods[1].text, "\nلفظ کل: \nتکسیر: \n");
  EXPECT_EQ(methods[2].text, "سه سطر:\n  ۱: \n  ۲: \n  ۳: \nجمع کبیر: 0\nطرح ۲۸: 1\nتکسیر: \nلقط ۷: \nسطر ۷-۱۰: \n");
  EXPECT_TRUE(
      methods[3].text.starts_with("طبایع: آتشی=0 بادی=0 آبی=0 خاکی=0\nدوبرابر: 0/0/0/0\nتبدیل: غغغغ\nجمع زوجی: غغ\n"));
  EXPECT_EQ(methods[4].text, "");
  const std::string rows_1_to_7 =
      "سطر ۱ — مداخل اربعه: کبیر=0 وسیط\u200cمجموعی=0 وسیط\u200cکبیر=0 صغیر=0\n"
      "سطر ۲ — نظیره: غ\n"
      "سطر ۳ — نسبت (خانه ۹×۹): سطر=1 ستون=1\n"
      "سطر ۴ — نسبت با نظیره: سطر=4 ستون=2\n"
      "سطر ۵ — جمع/تفریق: 0 → غ\n"
      "سطر ۶ — اساس/نظیره: ش\n"
      "سطر ۷ — جابجایی: \n";
  EXPECT_TRUE(methods[5].text.starts_with(rows_1_to_7));
  // An empty descent method leaves one empty line before the last heading.
  EXPECT_NE(block.find("── روش کلی ──\n\n\n── روش ایقغ ──\n\nلفظ کل: "), std::string::npos);
  EXPECT_NE(block.find("── روش تنزلات حرفی ──\n\n── روش پانزده سطری ──\n" + rows_1_to_7), std::string::npos);
}

TEST(KolliMethod, SplitsIntoPastPresentFuture) {
  struct Case {
    const char* input;
    std::vector<std::string> fragments;
    const char* text;
  };
  // The spelled-out letters are taken alternately from the end and the start, then cut by a third
  // of the length rounded down: 4/3 = 1 gives 1, 1 and 2 letters, 6/3 = 2 gives 2, 2 and 2.
  const Case cases[] = {
      // جیم becomes مجی: one letter each.
      {"ج", {"م", "ج", "ی"}, "گذشته: م\nحال: ج\nآینده: ی\n"},
      // باحا becomes ابحا: the future takes the remainder.
      {"بح", {"ا", "ب", "حا"}, "گذشته: ا\nحال: ب\nآینده: حا\n"},
      // با has two letters: printed as it is, without labels.
      {"ب", {"اب"}, "اب\n"},
      {"محمد", {"اخ", "خا", "اخ"}, "گذشته: اخ\nحال: خا\nآینده: اخ\n"},
  };
  for (const Case& c : cases) {
    const auto result = kolli_method(letters(c.input));
    EXPECT_EQ(result.text, c.text) << c.input;
    EXPECT_EQ(fragments_utf8(result), c.fragments) << c.input;
  }
}

TEST(AyqaghMethod, TransformsFullBlocksByRank) {
  struct Case {
    const char* block;
    const char* fresh;
  };
  const Case cases[] = {
      {"قکاب", "تحیک"},  // 100 → 50; 20 squared; 1 → 10; 2 div 2 + 10
      {"ابکق", "ببشع"},  // 1 + 1; 2; 20 + 1 (first below 10); 100 kept
      {"کالم", "بببی"},  // 20 + 10; 2; 30 kept (first 20); 40 → 10
      {"اکلم", "بحجی"},  // 30 + 1 (first below 10)
      {"ابجد", "ببیل"},  // 4 div 2 + 10 = 12
      {"اقبج", "بتیک"},  // 100 div 2 second; 3 div 2 + 10 = 11
      {"ابxج",
       "بب"
       "یک"},  // a Latin letter is worth 0: 10
  };
  for (const Case& c : cases) {
    const auto result = ayqagh_method(letters(c.block));
    ASSERT_FALSE(result.fragments.empty()) << c.block;
    EXPECT_EQ(to_utf8(result.fragments[0]), c.fresh) << c.block;
    EXPECT_TRUE(result.text.starts_with("بلوک 1: " + std::string(c.block) + " → " + c.fresh + "\n")) << c.block;
  }
}

TEST(AyqaghMethod, WholeTextAndFragments) {
  const auto one = ayqagh_method(letters("قکاب"));
  EXPECT_EQ(one.text, "بلوک 1: قکاب → تحیک\nلفظ کل: تاحایاکاف\nتکسیر: تفااحکاای\n");
  EXPECT_EQ(fragments_utf8(one), (std::vector<std::string>{"تحیک", "تاحایاکاف", "تفااحکاای"}));

  // Repeats are dropped before the blocks are cut; the short block only gets its line.
  const auto two = ayqagh_method(letters("قکابقکابه"));
  EXPECT_EQ(two.text, "بلوک 1: قکاب → تحیک\nبلوک 2: (کمتر از ۴ حرف)\nلفظ کل: تاحایاکاف\nتکسیر: تفااحکاای\n");

  const auto blocks = ayqagh_method(letters("ابجدقکاب"));
  EXPECT_EQ(fragments_utf8(blocks)[0], "ببیل");
  EXPECT_EQ(blocks.fragments.size(), 3u);  // six unique letters: one full block
}

TEST(TarkibAnasorMethod, SumsByTemperament) {
  // ه has no temperament and adds to no sum; ا ب ج د are fire, air, water, earth.
  const auto result = tarkib_anasor_method(letters("ههابجدا"));
  EXPECT_TRUE(
      result.text.starts_with("طبایع: آتشی=2 بادی=2 آبی=3 خاکی=4\nدوبرابر: 4/4/6/8\nتبدیل: ددوح\nجمع زوجی: حن\n"));
  const auto fragments = fragments_utf8(result);
  ASSERT_EQ(fragments.size(), 7u);
  EXPECT_EQ(fragments[0], "اا");
  EXPECT_EQ(fragments[1], "ب");
  EXPECT_EQ(fragments[2], "ج");
  EXPECT_EQ(fragments[3], "د");
  EXPECT_EQ(fragments[4], "ددوححن");
}

TEST(TanazzolatHarfiMethod, EveryBlockIncludingTheShortOne) {
  const auto result = tanazzolat_harfi_method(letters("محمده"));
  EXPECT_TRUE(
      result.text.ends_with("  تنزل: [2204, 8]\n"
                            "بلوک 2: ه\n  تثلیث: ه\n  جمع کبیر: 5\n  لفظ: ها\n  تکسیر: ها\n  تنزل: [5]\n"));
  EXPECT_EQ(fragments_utf8(result), (std::vector<std::string>{"محمد", "دخغخ", "را", "را", "ه", "ه", "ها", "ها"}));
}

TEST(QuestionMethods, FragmentsOfMohammad) {
  const auto methods = question_methods(letters("محمد"));
  // Same order as the methods. Fragments hold letters, not numbers: of the last method's fifteen
  // rows, rows 1, 3, 4 and 5 add none, which leaves eleven.
  const std::vector<std::string> expected[] = {
      {"اخ", "خا", "اخ"},
      {"", ""},
      {"محد", "", "", "مدح", "محد", "خخخ"},
      {"مم", "", "", "حد", "رغغخرخ", "راغینغینخاراخا", "رااخغایرناغخین"},
      {"محمد", "دخغخ", "را", "را"},
      {"ح", "ر", "دمحم", "ردمح", "ردمحی", "ردمحی", "ععدحع", "ععدح", "دضضح", "دععح", "حدعع"},
  };
  const char* const names[] = {"کلی", "ایقغ", "حاج", "ترکیب عناصر", "تنزلات حرفی", "پانزده سطری"};
  // The loop runs to the number of methods, so both arrays above need an entry for each of them.
  for (std::size_t i = 0; i < methods.size(); ++i) {
    EXPECT_EQ(methods[i].name, names[i]);
    EXPECT_EQ(fragments_utf8(methods[i]), expected[i]) << names[i];
  }
  // Fragments are joined by one space and empty ones are not skipped, so the two empty rows leave
  // three spaces together.
  EXPECT_EQ(to_utf8(joined_fragments(methods[2])), "محد   مدح محد خخخ");
}

TEST(PanzdahSatriMethod, LatinLettersAndWrappingProduct) {
  // Latin letters count 0 but stay in the reversed and de-duplicated rows.
  const auto latin = panzdah_satri_method(letters("abم"));
  EXPECT_NE(latin.text.find("\nسطر ۷ — جابجایی: مba\n"), std::string::npos);
  EXPECT_NE(latin.text.find("کبیر=40 وسیط\u200cمجموعی=53 وسیط\u200cکبیر=13 صغیر=173\n"), std::string::npos);

  // 400 × غ: K × V = 4480000000 wraps to 185032704 before the division by 400.
  std::string input;
  for (int i = 0; i < 400; ++i) input += "غ";
  const auto wrapped = panzdah_satri_method(letters(input));
  EXPECT_TRUE(wrapped.text.starts_with(
      "سطر ۱ — مداخل اربعه: کبیر=400000 وسیط\u200cمجموعی=411200 وسیط\u200cکبیر=1000 صغیر=462581\n"));
}

TEST(PorseshBlock, LongInputRunsEveryBlock) {
  std::string input;
  for (int i = 0; i < 2500; ++i) input += "محمد";
  const auto methods = question_methods(letters(input));
  std::size_t blocks = 0;
  for (std::size_t at = 0; (at = methods[4].text.find("بلوک ", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, 2500u);
  EXPECT_EQ(methods[4].fragments.size(), 4u * 2500u);
  // Index 2 is the reversed word of row 7, which keeps every letter and so the byte length.
  EXPECT_EQ(fragments_utf8(methods[5])[2].size(), input.size());
}

}  // namespace
}  // namespace velmora
