// Automatic answering: the linear scan, the letter bag, anagrams, the greedy sentence and the report.
#include "dictionary/porsesh_auto.hpp"

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/porsesh.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

std::shared_ptr<const Dictionary> dictionary_of(std::string_view words_txt) {
  return build_dictionary(DictionarySources{words_txt, std::nullopt, std::nullopt, {}});
}

std::vector<std::string> texts(const WordSet& words, const std::vector<std::uint32_t>& ids) {
  std::vector<std::string> out;
  for (std::uint32_t id : ids) out.emplace_back(words[id].text);
  return out;
}

std::vector<std::string> hit_texts(const WordSet& words, const std::vector<AutoHit>& hits) {
  std::vector<std::string> out;
  for (const AutoHit& hit : hits) out.emplace_back(words[hit.word].text);
  return out;
}

// Every 3-letter window of the abjad order: later windows are worth strictly more.
std::string alphabet_windows() {
  std::string words;
  for (std::size_t i = 0; i + 3 <= ABJAD_ORDER.size(); ++i) {
    words += to_utf8(std::u32string_view(ABJAD_ORDER.data() + i, 3)) + "\n";
  }
  return words;
}

struct ScanCase {
  const char* name;
  const char* words;
  const char* raw;
  std::vector<std::string> expected;
};

TEST(LinearScan, FindsWordsInsideRunsOnly) {
  const std::vector<ScanCase> cases = {
      // 2- and 8-letter words are never tried; scores 245, 75, 18.
      {"lengths 3 to 7", "اب\nابج\nابجده\nبجدهوزح\nابجدهوزح\n", "ابجدهوزح", {"بجدهوزح", "ابجده", "ابج"}},
      {"joining space", "ابج\n", "اب ج", {}},
      {"non-base letters end runs", "ابج\nبجد\nجدد\n", "ابپجد اچبج آبج ژجدد اگبج", {"جدد"}},
      {"Latin ends a run", "ابج\n", "xابجy", {"ابج"}},
      {"short runs", "ابج\n", "اب جد", {}},
      // All worth 18: the order they were met (start, then length) decides; ابجا (28) comes first.
      {"ties keep met order", "بجا\nابج\nجاب\nابجا\n", "جابجا", {"ابجا", "جاب", "ابج", "بجا"}},
      {"each word once", "ابج\n", "ابج ابج ابجابج", {"ابج"}},
      {"nothing", "ابج\n", "", {}},
  };
  for (const ScanCase& c : cases) {
    const auto dictionary = dictionary_of(c.words);
    EXPECT_EQ(hit_texts(dictionary->words, linear_scan(dictionary->words, decode_utf8(c.raw))), c.expected) << c.name;
  }
}

TEST(LinearScan, ScoresAreKabirTimesLength) {
  const auto dictionary = dictionary_of("محمد\nحمد\n");
  const auto hits = linear_scan(dictionary->words, U"محمد");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].score, 92u * 4);
  EXPECT_EQ(hits[1].score, 52u * 3);
}

TEST(LinearScan, KeepsTheTwentyBest) {
  const auto dictionary = dictionary_of(alphabet_windows());
  const std::u32string alphabet(ABJAD_ORDER.begin(), ABJAD_ORDER.end());
  const auto hits = linear_scan(dictionary->words, alphabet);
  ASSERT_EQ(hits.size(), AUTO_METHOD_HIT_LIMIT);
  for (std::size_t k = 0; k < hits.size(); ++k) {
    EXPECT_EQ(dictionary->words[hits[k].word].letters, alphabet.substr(25 - k, 3)) << k;
  }
}

TEST(LinearScan, EmptyWordSetFindsNothing) {
  const auto dictionary = dictionary_of("");
  EXPECT_TRUE(linear_scan(dictionary->words, U"محمد").empty());
}

TEST(LetterBag, CountsBaseLettersAndSaturates) {
  const LetterBag bag = letter_bag(std::u32string(300, U'ا') + U" پچژگآ abc ببغ");
  EXPECT_EQ(bag[0], 255);
  EXPECT_EQ(bag[1], 2);
  EXPECT_EQ(bag[27], 1);
  int total = 0;
  for (std::uint8_t n : bag) total += n;
  EXPECT_EQ(total, 255 + 3);
}

TEST(Buildable, NeedsEveryLetterOftenEnough) {
  struct Case {
    const char32_t* word;
    const char32_t* bag;
    bool expected;
  };
  const Case cases[] = {
      {U"ابج", U"جبا", true},    {U"ابا", U"اب", false}, {U"ابا", U"ا ب ا", true}, {U"گرم", U"گرم", false},
      {U"آرام", U"آرام", false}, {U"ab", U"ab", false},  {U"غ", U"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildable(c.word, letter_bag(c.bag)), c.expected) << to_utf8(c.word) << " / " << to_utf8(c.bag);
  }
}

TEST(BagWords, AnagramsLongestFirstInStoreOrder) {
  const auto dictionary = dictionary_of("ابج\nابجد\nجبا\nابجدهوزح\nابجدهوزحط\nاب\nدجبا\nابجدهوزحطی\nگاب\n");
  const BagWords found = bag_words(dictionary->words, letter_bag(U"ابجدهوزحط"));
  EXPECT_EQ(texts(dictionary->words, found.anagrams),
            (std::vector<std::string>{"ابجدهوزح", "ابجد", "دجبا", "ابج", "جبا"}));
  // The 9-letter word empties the bag, so the walk stops there.
  EXPECT_EQ(texts(dictionary->words, found.sentence), (std::vector<std::string>{"ابجدهوزحط"}));
}

TEST(BagWords, GreedyWalkNeverGoesBack) {
  // ا2 ب1 ج1 د1: once باجد is chosen only one ا is left, so every later word is passed over.
  const auto dictionary = dictionary_of("جاب\nباجد\nاب\nاا\nدا\n");
  const BagWords found = bag_words(dictionary->words, letter_bag(U"اابجد"));
  EXPECT_EQ(texts(dictionary->words, found.sentence), (std::vector<std::string>{"باجد"}));
  EXPECT_EQ(texts(dictionary->words, found.anagrams), (std::vector<std::string>{"باجد", "جاب"}));
}

TEST(BagWords, EmptyBagOrWordSetFindsNothing) {
  const auto dictionary = dictionary_of("ابج\n");
  EXPECT_TRUE(bag_words(dictionary->words, letter_bag(U"")).anagrams.empty());
  const auto empty = dictionary_of("");
  const BagWords found = bag_words(empty->words, letter_bag(U"ابج"));
  EXPECT_TRUE(found.anagrams.empty());
  EXPECT_TRUE(found.sentence.empty());
}

TEST(PorseshAuto, MohammadOnTheFixture) {
  // Reviewed by hand: مدح ties حمد at 156 and wins on method order; محم, found by the descents and the
  // fifteen rows, is listed once under the descents; دمد lies across a joining space; ضاض is buildable
  // but its second ض went to the 10-letter word; گرم, آرام and علی are never buildable.
  const auto dictionary = dictionary_of(test::fixture("features/auto/words.txt"));
  EXPECT_EQ(porsesh_auto(*dictionary, "محمد"), test::fixture("features/auto/porsesh_mohammad.txt"));
}

TEST(PorseshAuto, InputWithoutLettersGivesNothing) {
  const auto dictionary = dictionary_of("محمد\n");
  for (const char* input : {"", "   ", "\t\n", "123", "!?.", "۱۲۳"}) {
    EXPECT_EQ(porsesh_auto(*dictionary, input), "") << input;
  }
}

TEST(PorseshAuto, EmptyWordSetFindsNothingAnywhere) {
  EXPECT_EQ(porsesh_auto(*dictionary_of(""), " محمد "), test::fixture("features/auto/porsesh_empty_list.txt"));
}

std::size_t count_of(const std::string& text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

TEST(PorseshAuto, ListsAreCutButCountsAreNot) {
  // The fifteen rows of محمد hold these 22 words; ح د خ ا م ر are plentiful in its bag.
  std::string words =
      "ردم\nردمح\nردمحی\nدمح\nدمحی\nمحی\nععد\nععدح\nععدحع\nعدح\nعدحع\nدحع\nدضض\nدضضح\nضضح\nدعع\nدععح\nععح\n"
      "حدع\nحدعع\nدمحم\nمحم\n";
  const std::u32string letters = U"حدخامر";
  std::size_t three_letter = 0;
  for (char32_t a : letters)
    for (char32_t b : letters)
      for (char32_t c : letters) {
        if (a == b && b == c) continue;
        words += to_utf8(std::u32string{a, b, c}) + "\n";
        ++three_letter;
      }
  const auto dictionary = dictionary_of(words);
  const std::string report = porsesh_auto(*dictionary, "محمد");

  const std::size_t rows = report.find("▸ روش پانزده سطری:");
  const std::size_t bag = report.find("━━━ 🧩");
  ASSERT_NE(rows, std::string::npos);
  EXPECT_EQ(count_of(report.substr(rows, bag - rows), "     • "), AUTO_METHOD_SHOWN_HITS);
  const std::string best = report.substr(0, report.find("── 📋"));
  EXPECT_NE(best.find("\n10. "), std::string::npos);
  EXPECT_EQ(best.find("\n11. "), std::string::npos);

  // Every 3-letter word of the alphabet windows above is buildable too, so c exceeds 60.
  const std::string anagrams = report.substr(bag, report.find("━━━ 🧵") - bag);
  EXPECT_NE(anagrams.find("\n  60. "), std::string::npos);
  EXPECT_EQ(anagrams.find("\n  61. "), std::string::npos);
  EXPECT_NE(anagrams.find(fmt::format("تولید\u200cشده، {} واژه", dictionary->words.size())), std::string::npos)
      << "every stored word of the fixture can be built from the bag of محمد";
}

TEST(PorseshAuto, OddInputsNeverFail) {
  const auto dictionary = dictionary_of("محمد\nعلی\n");
  std::string long_input;
  for (int i = 0; i < 10000; ++i) long_input += "ب";
  const std::string report = porsesh_auto(*dictionary, long_input);
  EXPECT_EQ(report.rfind("━━━ 🔮 پرسش و پاسخ خودکار ━━━\nسؤال: ", 0), 0u);
  EXPECT_NE(report.find("جمع کبیر سؤال: 20000\n"), std::string::npos);

  const std::string mixed = porsesh_auto(*dictionary, "abc محمد 12 Ωmega");
  EXPECT_NE(mixed.find("سؤال: abc محمد 12 Ωmega\n"), std::string::npos);
  EXPECT_NE(mixed.find("جمع کبیر سؤال: 92\n"), std::string::npos);
  EXPECT_EQ(mixed.back(), '\n');
}

}  // namespace
}  // namespace velmora
