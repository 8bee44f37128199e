// The four chart series as JSON: counts, orders, cut-offs and the bin width.
#include "dictionary/chart_data.hpp"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

std::shared_ptr<const Dictionary> dictionary_of(const std::string& lines) {
  return build_dictionary(DictionarySources{lines, {}, {}, {}});
}

std::string series(const Dictionary& dictionary, ChartAction action, std::uint32_t bin = 10) {
  return chart_data(dictionary, action, bin).dump();
}

TEST(ChartData, BinWidthDefaults) {
  EXPECT_EQ(chart_bin_width(std::nullopt), 10u);
  EXPECT_EQ(chart_bin_width(0u), 1u);
  EXPECT_EQ(chart_bin_width(1u), 1u);
  EXPECT_EQ(chart_bin_width(25u), 25u);
  EXPECT_EQ(chart_bin_width(4294967295u), 4294967295u);
}

TEST(ChartData, EmptyDictionary) {
  const auto empty = dictionary_of("");
  EXPECT_EQ(series(*empty, ChartAction::letters), "[]");
  EXPECT_EQ(series(*empty, ChartAction::abjad), "[]");
  EXPECT_EQ(series(*empty, ChartAction::length), "[]");
  EXPECT_EQ(series(*empty, ChartAction::tabaye), R"([["آتشی",0],["بادی",0],["آبی",0],["خاکی",0]])");
}

TEST(ChartData, LettersCountEveryOccurrenceMostFrequentFirst) {
  // ا 4 times, ب 3, د and ر twice (د met first), م, a and b once.
  const auto dictionary = dictionary_of("ابا\nبدر\nاباد\nرم\na b\n");
  EXPECT_EQ(series(*dictionary, ChartAction::letters), R"([["ا",4],["ب",3],["د",2],["ر",2],["م",1],["a",1],["b",1]])");
}

TEST(ChartData, LettersKeepsTheFirst40OfEqualCountsInOrderMet) {
  // Every pair of 50 letters once: each letter occurs 49 times and they are met in alphabet order.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  std::string lines;
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    for (std::size_t j = i + 1; j < alphabet.size(); ++j) lines += std::string{alphabet[i], alphabet[j], '\n'};
  }
  std::string expected = "[";
  for (std::size_t i = 0; i < 40; ++i) expected += std::string(i ? "," : "") + "[\"" + alphabet[i] + "\",49]";
  expected += "]";
  EXPECT_EQ(series(*dictionary_of(lines), ChartAction::letters), expected);
}

TEST(ChartData, AbjadHistogramByBinWidth) {
  // Values: 2 (اا), 3 (آب), 92 (محمد, حمدم), 99 (صط), 1000+1 (غا), 1000+2 (غب); abc has value 0 and no bucket.
  const auto dictionary = dictionary_of("اا\nآب\nمحمد\nحمدم\nصط\nغا\nغب\nabc\n");
  struct Case {
    std::uint32_t bin;
    const char* expected;
  };
  const Case cases[] = {
      {0, "[[2,1],[3,1],[92,2],[99,1],[1001,1],[1002,1]]"},
      {1, "[[2,1],[3,1],[92,2],[99,1],[1001,1],[1002,1]]"},
      {10, "[[0,2],[90,3],[1000,2]]"},
      {100, "[[0,5],[1000,2]]"},
      {1001, "[[0,5],[1001,2]]"},
      {4294967295u, "[[0,7]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(series(*dictionary, ChartAction::abjad, c.bin), c.expected) << c.bin;
}

TEST(ChartData, TabayeCountsOnlyLettersWithATemperament) {
  // Fire ا ط م ف ش ذ, air ب و ی ن ص ت ض, water ج ز ک س ق ث ظ, earth د ح ل ع ر خ غ;
  // ه, آ and پ چ ژ گ count nowhere, nor does a Latin letter.
  const auto dictionary = dictionary_of("اطم\nببو\nجزک\nده\nآپچژگ\nxy\nمحمد\n");
  EXPECT_EQ(series(*dictionary, ChartAction::tabaye), R"([["آتشی",5],["بادی",3],["آبی",3],["خاکی",3]])");
}

TEST(ChartData, LengthsAscending) {
  const auto dictionary = dictionary_of("ابجدهوزحطیکلمنسعفصقر\nاب\nمحمد\nحمدم\nabc\nاب\n");
  EXPECT_EQ(series(*dictionary, ChartAction::length), "[[2,1],[3,1],[4,2],[20,1]]");
}

}  // namespace
}  // namespace velmora
