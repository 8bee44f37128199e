// Properties over a generated word list: equal-value lists never hold the word asked about, and the
// pair relation report is valid UTF-8 for any two words.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/ham_abjad.hpp"
#include "dictionary/rabete.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Short words over few letters, so many share a value, plus variants that fold onto them.
std::vector<std::string> generated_words() {
  const std::u32string letters = U"ابجدهوحيیكکةه";
  std::mt19937 rng(7);
  std::vector<std::string> words;
  for (int n = 0; n < 400; ++n) {
    std::u32string word;
    const std::size_t length = 1 + rng() % 4;
    for (std::size_t i = 0; i < length; ++i) word += letters[rng() % letters.size()];
    if (rng() % 5 == 0) word.insert(word.begin() + static_cast<long>(rng() % word.size()), U'\u064E');
    words.push_back(to_utf8(word));
  }
  return words;
}

TEST(HamAbjadProperty, ListsOnlyOtherWordsOfTheSameValue) {
  const std::vector<std::string> words = generated_words();
  std::string lines;
  for (const std::string& w : words) lines += w + "\n";
  const auto dictionary = build_dictionary(DictionarySources{lines, {}, {}, {}});
  for (const std::string& asked : words) {
    const std::u32string letters = normalize_text(asked);
    const std::string own = to_utf8(letters);
    const std::uint32_t value = word_value(letters, AbjadSystem::kabir);
    const std::vector<std::string> found = ham_abjad(*dictionary, asked);
    EXPECT_EQ(std::count(found.begin(), found.end(), own), 0) << asked;
    for (const std::string& other : found) {
      EXPECT_EQ(word_value(normalize_text(other), AbjadSystem::kabir), value) << asked << " / " << other;
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << asked;
  }
}

TEST(RabeteProperty, PairReportIsValidUtf8) {
  const std::vector<std::string> words = generated_words();
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    const std::string phrase = words[i] + " " + words[i + 1] + " x\U0001F600";
    EXPECT_TRUE(is_valid_utf8(rabete_do_kalame(phrase))) << phrase;
  }
}

// The dictionary report decides the letter relations of a word against the list its own quick way (sets of
// letters as bits, anagrams only looked for among words of equal length and value): each line must name
// exactly the relations the pair report finds for that pair, for words asked about with and without a letter
// outside the Arabic block.
TEST(RabeteProperty, DictionaryLinesNameThePairsRelations) {
  std::string list;
  for (const std::string& word : generated_words()) list += word + "\n";
  const auto dictionary = build_dictionary(DictionarySources{list, {}, {}, {}});
  std::size_t lines = 0;
  for (const std::string asked : {"بجد", "دجب", "هوا", "کیک", "ابجدهو", "بx", "ج🌙ه"}) {
    const std::u32string w = normalize_text(asked);
    const Result<std::string> report = rabete_ba_dictionary(*dictionary, asked);
    ASSERT_TRUE(report.ok()) << asked;
    const std::string bullet = "• ";
    const std::string arrow = " ← ";
    for (std::size_t at = report.value().find(bullet); at != std::string::npos;
         at = report.value().find(bullet, at + 1)) {
      const std::size_t word_start = at + bullet.size();
      const std::size_t arrow_at = report.value().find(arrow, word_start);
      const std::size_t end = report.value().find('\n', arrow_at);
      const std::string x = report.value().substr(word_start, arrow_at - word_start);
      std::string expected;
      for (const WordRelation& relation : find_relations(w, decode_utf8(x)))
        expected += (expected.empty() ? "" : "، ") + relation.name;
      EXPECT_EQ(report.value().substr(arrow_at + arrow.size(), end - arrow_at - arrow.size()), expected)
          << asked << " / " << x;
      ++lines;
    }
  }
  EXPECT_GT(lines, 300u);
}

}  // namespace
}  // namespace velmora
