// The six exploration actions, their number readers and their cut-offs.
#include "dictionary/kashf.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Builds a real dictionary from a newline-separated word list, with the other three sources left
// empty; the Kashf tests then send it through run to one of six actions and compare the returned
// text. Words are grouped by kabir value, so a test sets group values and sizes through the words
// it lists. List order matters too, because ham prints a group in that order. Small lists fix the
// wording, and generated lists of up to 720 words push the reports past their cut-offs.
std::shared_ptr<const Dictionary> dictionary_of(const std::string& lines) {
  return build_dictionary(DictionarySources{lines, {}, {}, {}});
}

// Buckets 3 {آب, اب}, 92 {محمد, حمدم}, 110 {علی}; abc counts as a word but has no bucket.
const Dictionary& small() {
  // Built on the first call and then shared; the static pointer owns the dictionary, so the
  // returned reference stays valid.
  static const auto dictionary = dictionary_of("محمد\nآب\nحمدم\nاب\nعلی\nabc\n");
  return *dictionary;
}

std::string run(const Dictionary& dictionary, KashfAction action, std::string_view input) {
  return kashf_dispatcher(dictionary, action, input);
}

// 720 orderings of ا ب ج د ه و, all of kabir value 21.
std::vector<std::string> permutations() {
  std::u32string letters = U"ابجدهو";
  // next_permutation stops when it wraps round from the highest arrangement, so it must start from
  // the lowest to yield all 6! = 720.
  std::sort(letters.begin(), letters.end());
  std::vector<std::string> out;
  do {
    out.push_back(to_utf8(letters));
  } while (std::next_permutation(letters.begin(), letters.end()));
  return out;
}

std::string lines_of(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += w + "\n";
  return out;
}

// غ followed by the hundreds, tens and units letters of x: one word for each value 1000 + x.
std::string word_of_value(std::uint32_t x) {
  std::u32string word = U"غ";
  // Goes from the largest value down and takes each letter that fits. For x = 250 it takes 200,
  // then 50, so the word is worth 1250 with its leading غ.
  for (std::size_t i = ABJAD_ORDER.size(); i-- > 0 && x > 0;) {
    if (KABIR_VALUES[i] <= x && KABIR_VALUES[i] * 10 > x) {
      word += ABJAD_ORDER[i];
      x -= KABIR_VALUES[i];
    }
  }
  return to_utf8(word);
}

TEST(KashfNumbers, CountAndCentreReaders) {
  struct Case {
    const char* input;
    std::uint64_t count;
    std::uint32_t centre;
  };
  // When the text is not a plain number, the count falls back to 20 and the centre to 0. One
  // leading plus is accepted, spaces are not, and digit scripts may be mixed. The centre has only
  // 32 bits, so 4294967296 is a count but not a centre. A written 0 is a real count and does not
  // trigger the fallback.
  const Case cases[] = {
      {"", 20, 0},
      {"+", 20, 0},
      {"-", 20, 0},
      {"-3", 20, 0},
      {"99999999999999999999", 20, 0},
      {"۱۲", 12, 12},
      {"١٢", 12, 12},
      {"۱2", 12, 12},
      {" 12", 20, 0},
      {"12 ", 20, 0},
      {"++12", 20, 0},
      {"1.5", 20, 0},
      {"12", 12, 12},
      {"+12", 12, 12},
      {"0", 0, 0},
      {"007", 7, 7},
      {"4294967295", 4294967295u, 4294967295u},
      {"4294967296", 4294967296u, 0},
      {"18446744073709551615", UINT64_MAX, 0},
      {"18446744073709551616", 20, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kashf_count(c.input), c.count) << c.input;
    EXPECT_EQ(kashf_centre(c.input), c.centre) << c.input;
  }
}

TEST(Kashf, AmarReportsTheIndex) {
  EXPECT_EQ(run(small(), KashfAction::amar, "ignored"),
            "━━━ آمار کلی دیکشنری ━━━\n\n"
            "تعداد واژه\u200cها: 6\n"
            "تعداد گروه\u200cهای عددی: 3\n"
            "کمینه مقدار ابجد: 3\n"
            "بیشینه مقدار ابجد: 110\n"
            "میانگین اندازه گروه: 2.00\n"
            // 3 and 92 both hold two words: the first met, the smaller value, wins.
            "بزرگ\u200cترین گروه: مقدار 3 با 2 واژه\n");
  const auto odd = dictionary_of("علی\nمحمد\nحمدم\nدمحم\nآب\n");
  EXPECT_NE(
      run(*odd, KashfAction::amar, "").find("میانگین اندازه گروه: 1.67\nبزرگ\u200cترین گروه: مقدار 92 با 3 واژه\n"),
      std::string::npos);
}

TEST(Kashf, AmarOnEmptyAndValuelessDictionaries) {
  EXPECT_EQ(run(*dictionary_of(""), KashfAction::amar, ""), "دیکشنری خالی است.");
  // With words but no groups there is no smallest or largest value and nothing to divide by, hence
  // the dashes and 0.00.
  EXPECT_EQ(run(*dictionary_of("abc\nxyz\n"), KashfAction::amar, ""),
            "━━━ آمار کلی دیکشنری ━━━\n\n"
            "تعداد واژه\u200cها: 2\n"
            "تعداد گروه\u200cهای عددی: 0\n"
            "کمینه مقدار ابجد: —\n"
            "بیشینه مقدار ابجد: —\n"
            "میانگین اندازه گروه: 0.00\n"
            "بزرگ\u200cترین گروه: مقدار — با 0 واژه\n");
}

TEST(Kashf, KalameShowsValuesAndTheSortedBucketWithoutTheWord) {
  EXPECT_EQ(run(small(), KashfAction::kalame, " مُحمد "),
            "━━━ کاوش «محمد» ━━━\n\nکبیر: 92\nوضعی: 38\n\n"
            "هم\u200cارزش\u200cهای کبیر: 2 واژه\n  • حمدم\n");
  // No bucket: nothing after the values; a word outside the list is listed against its bucket.
  EXPECT_EQ(run(small(), KashfAction::kalame, "کتاب"), "━━━ کاوش «کتاب» ━━━\n\nکبیر: 423\nوضعی: 36\n\n");
  EXPECT_EQ(run(small(), KashfAction::kalame, "abc"), "━━━ کاوش «abc» ━━━\n\nکبیر: 0\nوضعی: 0\n\n");
  for (std::string_view blank : {"", "   ", "123 ۴۵", "!?"})
    EXPECT_EQ(run(small(), KashfAction::kalame, blank), "واژه نامعتبر.");
}

TEST(Kashf, KalameCutsAt30AndTheWordUsesUpAPlace) {
  std::vector<std::string> words = permutations();
  const auto dictionary = dictionary_of(lines_of(words));
  std::sort(words.begin(), words.end());

  const std::string first = run(*dictionary, KashfAction::kalame, words.front());
  EXPECT_NE(first.find("هم\u200cارزش\u200cهای کبیر: 720 واژه\n"), std::string::npos);
  // Six line breaks precede the list and one ends the remainder line. The asked word is among the
  // first 30 and is dropped after the cut, so 29 are shown, yet the remainder stays 720 - 30 =
  // 690.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 6 + 29 + 1);
  EXPECT_NE(first.find("  • " + words[29] + "\n  … و 690 واژه دیگر\n"), std::string::npos);
  EXPECT_EQ(first.find("  • " + words[30] + "\n"), std::string::npos);

  const std::string last = run(*dictionary, KashfAction::kalame, words.back());
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 6 + 30 + 1);
  EXPECT_NE(last.find("  • " + words[0] + "\n"), std::string::npos);
}

TEST(Kashf, HamListsTheBucketInStoredOrder) {
  EXPECT_EQ(run(small(), KashfAction::ham, "محمد"),
            "━━━ هم\u200cارزش\u200cهای «محمد» (کبیر 92) ━━━\n\nتعداد: 2\n\n• محمد\n• حمدم\n");
  EXPECT_EQ(run(small(), KashfAction::ham, "كتاب"), "برای مقدار 423 واژه\u200cای نیست.");
  EXPECT_EQ(run(*dictionary_of(""), KashfAction::ham, "محمد"), "برای مقدار 92 واژه\u200cای نیست.");
  for (std::string_view invalid : {"", "ABC", " 12 "})
    EXPECT_EQ(run(small(), KashfAction::ham, invalid), "واژه نامعتبر.");

  const std::vector<std::string> words = permutations();
  const std::string report = run(*dictionary_of(lines_of(words)), KashfAction::ham, words[5]);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 4 + 200 + 2);
  EXPECT_NE(report.find("• " + words[199] + "\n\n… و 520 واژه دیگر\n"), std::string::npos);
}

TEST(Kashf, TopSortsBySizeKeepingValueOrderForTies) {
  struct Case {
    const char* input;
    std::string expected;
  };
  const std::string lines = "مقدار 3: 2 واژه\nمقدار 92: 2 واژه\nمقدار 110: 1 واژه\n";
  // The heading repeats the number asked for even when only three groups exist, and the largest
  // 64-bit count simply shows them all.
  const Case cases[] = {
      {"", "━━━ 20 مقدار پرتراکم ━━━\n\n" + lines},
      {"5", "━━━ 5 مقدار پرتراکم ━━━\n\n" + lines},
      {"+1", "━━━ 1 مقدار پرتراکم ━━━\n\nمقدار 3: 2 واژه\n"},
      {"0", "━━━ 0 مقدار پرتراکم ━━━\n\n"},
      {"18446744073709551615", "━━━ 18446744073709551615 مقدار پرتراکم ━━━\n\n" + lines},
  };
  for (const Case& c : cases) EXPECT_EQ(run(small(), KashfAction::top, c.input), c.expected) << c.input;
}

TEST(Kashf, TopDefaultsTo20Values) {
  std::string lines;
  for (std::uint32_t x = 1; x <= 40; ++x) lines += word_of_value(x) + "\n";
  lines += "محمد\nحمدم\n";
  const std::string report = run(*dictionary_of(lines), KashfAction::top, "-");
  // Of 41 groups, 92 leads with two words; the 19 places left go to 1001 to 1019 in value order.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2 + 20);
  EXPECT_NE(report.find("━━━ 20 مقدار پرتراکم ━━━\n\nمقدار 92: 2 واژه\nمقدار 1001: 1 واژه\n"), std::string::npos);
  EXPECT_NE(report.find("مقدار 1019: 1 واژه\n"), std::string::npos);
  EXPECT_EQ(report.find("مقدار 1020:"), std::string::npos);
}

TEST(Kashf, TakKeepsTheFirst200SingleBucketsAndCountsAll) {
  std::string lines = "محمد\nحمدم\n";
  std::vector<std::string> kept;
  for (std::uint32_t x = 1; x <= 250; ++x) {
    lines += word_of_value(x) + "\n";
    if (x <= 200) kept.push_back(word_of_value(x));
  }
  const auto dictionary = dictionary_of(lines);
  ASSERT_EQ(dictionary->abjad_index.group_count(), 251u);
  std::sort(kept.begin(), kept.end());
  std::string expected = "━━━ واژه\u200cهای تک\u200cافتاده (مقدار ابجد یکتا) ━━━\n\n";
  for (const std::string& w : kept) expected += "• " + w + "\n";
  expected += "\nجمع: 250 واژه\n";
  EXPECT_EQ(run(*dictionary, KashfAction::tak, ""), expected);

  EXPECT_EQ(run(small(), KashfAction::tak, "x"),
            "━━━ واژه\u200cهای تک\u200cافتاده (مقدار ابجد یکتا) ━━━\n\n• علی\n\nجمع: 1 واژه\n");
  EXPECT_EQ(run(*dictionary_of(""), KashfAction::tak, ""),
            "━━━ واژه\u200cهای تک\u200cافتاده (مقدار ابجد یکتا) ━━━\n\n\nجمع: 0 واژه\n");
}

TEST(Kashf, KhosheCoversFiveEitherSide) {
  struct Case {
    const char* input;
    std::string expected;
  };
  // Both ends of the window count: 97 - 5 reaches 92, 98 - 5 = 93 misses it, and 105 + 5 reaches
  // 110. For centres below 5 the lower end must stop at 0, since an unsigned 3 - 5 would wrap to a
  // huge number and lose group 3.
  const Case cases[] = {
      {"3", "━━━ خوشه حول 3 (±5) ━━━\n\nتعداد واژه\u200cها: 2\n\nمقدار 3: 2 واژه\n"},
      {"abc", "━━━ خوشه حول 0 (±5) ━━━\n\nتعداد واژه\u200cها: 2\n\nمقدار 3: 2 واژه\n"},
      {"97", "━━━ خوشه حول 97 (±5) ━━━\n\nتعداد واژه\u200cها: 2\n\nمقدار 92: 2 واژه\n"},
      {"98", "━━━ خوشه حول 98 (±5) ━━━\n\nتعداد واژه\u200cها: 0\n\n"},
      {"+105", "━━━ خوشه حول 105 (±5) ━━━\n\nتعداد واژه\u200cها: 1\n\nمقدار 110: 1 واژه\n"},
      {"4294967295", "━━━ خوشه حول 4294967295 (±5) ━━━\n\nتعداد واژه\u200cها: 0\n\n"},
      {"۹۷", "━━━ خوشه حول 97 (±5) ━━━\n\nتعداد واژه\u200cها: 2\n\nمقدار 92: 2 واژه\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(small(), KashfAction::khoshe, c.input), c.expected) << c.input;

  std::string lines;
  for (std::uint32_t x = 1; x <= 20; ++x) lines += word_of_value(x) + "\n";
  const std::string wide = run(*dictionary_of(lines), KashfAction::khoshe, "1010");
  EXPECT_NE(wide.find("تعداد واژه\u200cها: 11\n\nمقدار 1005: 1 واژه\n"), std::string::npos);
  EXPECT_NE(wide.find("مقدار 1015: 1 واژه\n"), std::string::npos);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), '\n'), 4 + 11);
}

}  // namespace
}  // namespace velmora
