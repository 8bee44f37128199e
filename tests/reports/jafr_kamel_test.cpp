// Tests of the phase-5 block: the three further placements and the four-letter combination.
#include "reports/jafr_kamel.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "support/utf8.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

// The block's golden text is its part of the whole report's golden file, from phase 5 up to phase 6.
std::string golden_block_of_mohammad() {
  const std::string report = fixture("reports/calc_abjad_mohammad.txt");
  const std::size_t start = report.find("\n━━━ فاز ۵");
  const std::size_t end = report.find("\n━━━ فاز ۶");
  EXPECT_NE(start, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  return report.substr(start, end - start);
}

TEST(JafrKamelBlock, GoldenBlock) { EXPECT_EQ(jafr_kamel_block("محمد"), golden_block_of_mohammad()); }

TEST(JafrKamelBlock, DigitsInTheInputAreNeverReadAsTheNumber) {
  // The block works on the normalised letters only, so 12 and 34 vanish.
  EXPECT_EQ(jafr_kamel_block(" 12 مُحَمَّد 34 "), golden_block_of_mohammad());
}

TEST(JafrKamelBlock, ShortTextIsRepeatedOnTheLastLine) {
  const std::string block = jafr_kamel_block("علی");
  EXPECT_TRUE(block.starts_with("\n━━━ فاز ۵: جفر جامع کامل ━━━\n\nعدد ورودی: 110\n\n")) << block;
  EXPECT_TRUE(block.ends_with("── ترکیب سؤال با ۴ حرفی ──\nعلی\n")) << block;
}

struct PlacementCase {
  std::uint32_t n;
  JafrCoordinates sum;
  JafrCoordinates subtraction;
  JafrCoordinates mixed;
};

class KamelPlacements : public testing::TestWithParam<PlacementCase> {};

TEST_P(KamelPlacements, ThreeMethods) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(kamel_by_sum(c.n), c.sum);
  EXPECT_EQ(kamel_by_subtraction(c.n), c.subtraction);
  EXPECT_EQ(kamel_mixed(c.n), c.mixed);
}

// {jozv, safhe, satr, khane}
INSTANTIATE_TEST_SUITE_P(Numbers, KamelPlacements,
                         testing::Values(PlacementCase{0, {1, 1, 1, 1}, {15, 1, 1, 1}, {1, 1, 1, 1}},
                                         PlacementCase{92, {8, 2, 2, 2}, {18, 9, 1, 24}, {7, 17, 3, 1}},
                                         // A base of 392 shifts onto 784: the only jozv 29.
                                         PlacementCase{392, {1, 20, 8, 4}, {29, 1, 4, 15}, {1, 1, 11, 1}},
                                         PlacementCase{1176, {1, 22, 22, 2}, {29, 1, 11, 15}, {1, 1, 4, 1}},
                                         // The sum, twice and three times the number all wrap at 2^32.
                                         PlacementCase{4294967295u, {3, 15, 1, 3}, {4, 4, 19, 8}, {18, 3, 19, 2}}));

struct CombinationCase {
  std::u32string text;
  std::u32string combined;
};

class FourLetterCombination : public testing::TestWithParam<CombinationCase> {};

TEST_P(FourLetterCombination, PairSums) {
  EXPECT_EQ(to_utf8(four_letter_combination(GetParam().text)), to_utf8(GetParam().combined));
}

INSTANTIATE_TEST_SUITE_P(Texts, FourLetterCombination,
                         testing::Values(CombinationCase{U"", U""}, CombinationCase{U"ب", U"ب"},
                                         CombinationCase{U"علی", U"علی"},
                                         // 48, 44, 44, 48 → ش ف ف ش.
                                         CombinationCase{U"محمد", U"شففش"},
                                         // A fifth letter is left out.
                                         CombinationCase{U"محمدب", U"شففش"},
                                         // Two full groups; a sum of 28 is ا, not غ.
                                         CombinationCase{U"محمدکحکح", U"شففشاااا"},
                                         // A sum of 1 is ب; letters without value add 0.
                                         CombinationCase{U"aاaa",
                                                         U"باا"
                                                         U"ب"}));

}  // namespace
}  // namespace velmora
