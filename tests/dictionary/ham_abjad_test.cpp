// Equal-value words (sorted, capped, without the word itself) and the lookup report.
#include "dictionary/ham_abjad.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using Words = std::vector<std::string>;

const Dictionary& fixture() {
  static const std::string words = test::fixture("features/search/words.txt");
  static const std::string synonyms = test::fixture("features/search/synonyms.json");
  static const std::string antonyms = test::fixture("features/search/antonyms.json");
  static const auto dictionary = build_dictionary(DictionarySources{
      words, synonyms, antonyms, {{"relations.tsv", test::fixture("features/search/farsnet/relations.tsv")}}});
  return *dictionary;
}

TEST(HamAbjad, OtherWordsOfTheValueInCodePointOrder) {
  struct Case {
    const char* input;
    Words expected;
  };
  const Case cases[] = {
      {"محمد", {"حمدم", "دمحم", "مدحم"}},
      {"  مُحَمَّد ", {"حمدم", "دمحم", "مدحم"}},  // marks and spaces go before the value is taken
      {"علي", {"عیل"}},                       // Arabic ye folds, and the word itself stays out
      {"بدر", {"پدر"}},                       // پ after ب in code point order, both 206
      {"پدر", {"بدر"}},
      {"ممح د", {"حمدم", "دمحم", "محمد", "مدحم"}},  // not in the list: nothing is left out
      {"abc", {}},
      {"", {}},
      {"   ", {}},
      {"۱۲۳", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ham_abjad(fixture(), c.input), c.expected) << c.input;
}

TEST(HamAbjad, KeepsTheFirst500AfterSorting) {
  const std::string lines = test::permutations_of(U"ابجدهو");
  const auto dictionary = build_dictionary(DictionarySources{lines, {}, {}, {}});
  Words all;
  for (const Word w : dictionary->words) all.emplace_back(w.text);
  ASSERT_EQ(all.size(), 720u);
  std::sort(all.begin(), all.end());

  // A word sorting first is left out, and the 500 after it are kept.
  Words expected(all.begin() + 1, all.begin() + 501);
  EXPECT_EQ(ham_abjad(*dictionary, all.front()), expected);
  // A word outside the first 500 does not shift the cut.
  expected.assign(all.begin(), all.begin() + 500);
  EXPECT_EQ(ham_abjad(*dictionary, all.back()), expected);
}

TEST(HamAbjad, LongAndMixedInputsAreHandled) {
  EXPECT_TRUE(ham_abjad(fixture(), std::string(30'000, 'x')).empty());
  std::string long_persian;
  for (int i = 0; i < 5'000; ++i) long_persian += "اب";
  EXPECT_TRUE(ham_abjad(fixture(), long_persian).empty());
  // Latin letters count 0, so the mixed word has the value of محمد but is not محمد itself.
  EXPECT_EQ(ham_abjad(fixture(), "abc محمد 12"), (Words{"حمدم", "دمحم", "محمد", "مدحم"}));
}

TEST(DictLookup, ReportsSynonymsAntonymsAndRelations) {
  const std::string expected =
      "واژه: بزرگ\n\n"
      "مترادف\u200cها (2):\n  • کلان\n  • عظیم\n\n"
      "متضاد\u200cها (1):\n  • کوچک\n\n"
      "روابط معنایی (2):\n  • هم\u200cمعنا → سترگ\n  • شمول → اندازه\n";
  EXPECT_EQ(dict_lookup(fixture(), "بزرگ"), expected);
  EXPECT_EQ(dict_lookup(fixture(), " بُزرگ "), expected);
}

TEST(DictLookup, UnknownAndLetterlessWordsGiveEmptySections) {
  const auto empty_sections = [](std::string_view word) {
    return "واژه: " + std::string(word) + "\n\nمترادف\u200cها (0):\n\nمتضاد\u200cها (0):\n\nروابط معنایی (0):\n";
  };
  EXPECT_EQ(dict_lookup(fixture(), "کتاب"), empty_sections("کتاب"));
  EXPECT_EQ(dict_lookup(fixture(), ""), empty_sections(""));
  EXPECT_EQ(dict_lookup(fixture(), "12 !"), empty_sections(""));
}

TEST(DictLookup, RelationsAreCutAt50WithTheFullCount) {
  std::string farsnet;
  for (int i = 0; i < 60; ++i) farsnet += "سر\tنوع" + std::to_string(i) + "\tواژه\n";
  const auto dictionary = build_dictionary(DictionarySources{"سر\n", {}, {}, {{"f", farsnet}}});
  const std::string report = dict_lookup(*dictionary, "سر");
  EXPECT_NE(report.find("روابط معنایی (60):\n"), std::string::npos);
  EXPECT_NE(report.find("  • نوع49 → واژه\n"), std::string::npos);
  EXPECT_EQ(report.find("نوع50"), std::string::npos);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 7 + 50);
}

}  // namespace
}  // namespace velmora
