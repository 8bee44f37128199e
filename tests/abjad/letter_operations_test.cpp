// Tests for the jafr letter operations.
#include "abjad/letter_operations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "abjad/normalize.hpp"

namespace velmora {
namespace {

// The largest 32-bit input, used below wherever a number or step is reduced or added to, so that
// arithmetic which wraps or counts one round at a time shows up. The tests pair short texts or
// numbers with results worked out by hand. Two of them also check a general property: laqt must
// keep every letter, and one long tadvir must equal many short ones.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

TEST(Tarh28, ReducesByTwentyEight) {
  const std::pair<std::uint32_t, char32_t> cases[] = {
      {0, U'غ'},  {1, U'ا'},  {27, U'ظ'},   {28, U'غ'},
      {29, U'ا'}, {56, U'غ'}, {1000, U'ر'}, {kMax, U'ج'},  // 2^32 - 1 = 28 * 153391689 + 3
  };
  for (const auto& [n, letter] : cases) EXPECT_EQ(tarh28_letter(n), letter) << n;
}

TEST(DigitDescent, SumsDigitsDownToOneDigit) {
  const std::pair<std::uint32_t, std::vector<std::uint32_t>> cases[] = {
      {786, {786, 21, 3}}, {9, {9}}, {0, {0}}, {19, {19, 10, 1}}, {99999, {99999, 45, 9}}, {kMax, {kMax, 57, 12, 3}},
  };
  for (const auto& [n, chain] : cases) EXPECT_EQ(digit_descent(n), chain) << n;
}

TEST(Lafz, SpellsOutUntilAnUnnamedLetter) {
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"محمد", U"میمحامیمدال"}, {U"علی", U"عینلامیا"}, {U"پدر", U""}, {U"دپ", U"دال"}, {U"", U""}, {U"باa", U"باالف"},
  };
  for (const auto& [text, spelled] : cases) EXPECT_EQ(lafz(text), spelled);
  EXPECT_EQ(batn(U"ب"), U"باالف");
  EXPECT_EQ(batn(U"پ"), U"");
}

TEST(SadrMoakhar, AlternatesBothEnds) {
  struct Case {
    std::u32string text, head_first, tail_first;
  };
  const Case cases[] = {
      {U"abcde", U"aebdc", U"eadbc"},
      {U"abcd", U"adbc", U"dacb"},
      {U"a", U"a", U"a"},
      {U"", U"", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sadr_moakhar(c.text), c.head_first);
    EXPECT_EQ(moakhar_sadr(c.text), c.tail_first);
  }
}

TEST(Laqt, ExtractsEveryStepThenRestarts) {
  const std::u32string digits = U"0123456789";
  const std::pair<std::uint32_t, std::u32string> cases[] = {
      {3, U"0369147258"}, {2, U"0246813579"}, {1, digits}, {10, digits},
      {11, digits},       {kMax, digits},     {0, digits}, {9, U"0912345678"},
  };
  for (const auto& [step, order] : cases) EXPECT_EQ(laqt(digits, step), order) << step;
}

// The text is built of distinct, rising letters, so sorting the result gives the text back only if
// nothing was lost or repeated. Lengths to 30 and steps to 35 cover steps below, equal to and
// above the length.
TEST(Laqt, IsAlwaysAPermutation) {
  for (std::size_t n = 0; n <= 30; ++n) {
    std::u32string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char32_t>(U'a' + i);
    for (std::uint32_t step = 1; step <= 35; ++step) {
      std::u32string out = laqt(text, step);
      ASSERT_EQ(out.size(), n);
      EXPECT_EQ(out.substr(0, n ? 1 : 0), text.substr(0, n ? 1 : 0));
      std::sort(out.begin(), out.end());
      EXPECT_EQ(out, text) << "n=" << n << " step=" << step;
    }
  }
}

TEST(Gatherings, PairsWrapRoundAndReduce) {
  struct Case {
    std::u32string (*op)(std::u32string_view);
    std::u32string text, expected;
  };
  const Case cases[] = {
      {tajmi_vazi, U"اا", U"بب"},      {tajmi_vazi, U"ا", U"ب"},        {tajmi_vazi, U"", U""},
      {tajmi_kabir, U"کح", U"غغ"},     {tajmi_kabir, U"محمد", U"ررعع"},  // 48, 48, 44, 44
      {tazrib_kabir, U"کح", U"رر"},                                      // 160 mod 28 = 20
      {tazrib_kabir, U"غغ", U"حح"},                                      // 1,000,000 mod 28 = 8
      {triple_bast, U"ابجد", U"وطحز"},                                   // 6, 9, 8, 7
      {triple_bast, U"اب", U"اب"},     {triple_bast, U"پa", U"پa"},     {triple_bast, U"abc", U"غغغ"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op(c.text), c.expected) << c.text.size();
}

// A chain of rows with one scratch, as the reports run it, row for row what the copying form gives; the
// scratch is kept from a longer row, then a shorter one.
TEST(Gatherings, TripleBastInPlaceChainsAsCopies) {
  std::vector<std::uint32_t> scratch;
  for (const std::u32string text : {U"بسم الله الرحمن الرحیم", U"محمد", U"اب", U"ابج"}) {
    std::u32string copied = text;
    std::u32string in_place = text;
    for (int row = 2; row <= 30; ++row) {
      copied = triple_bast(copied);
      triple_bast_in_place(in_place, scratch);
      ASSERT_EQ(in_place, copied) << "row " << row << " of a text of " << text.size();
    }
  }
}

TEST(Tadvir, RotatesBaseLettersOnly) {
  struct Case {
    std::u32string text;
    std::uint32_t rounds;
    std::u32string expected;
  };
  const Case cases[] = {
      {U"غ", 1, U"ا"},        {U"پ", 1, U"پ"}, {U"ابج", 1, U"بجد"}, {U"آaب", 1, U"آaج"},
      {U"محمد", 28, U"محمد"}, {U"ظ", 2, U"ا"}, {U"ا", kMax, U"د"},  // kMax mod 28 = 3
  };
  for (const auto& c : cases) EXPECT_EQ(tadvir(c.text, c.rounds), c.expected) << c.rounds;
  std::u32string stepwise = U"علی";
  for (int i = 0; i < 29; ++i) stepwise = tadvir(stepwise, 1);
  EXPECT_EQ(tadvir(U"علی", 29), stepwise);
}

// The last block holds whatever is left and is not padded; an empty text gives no blocks at all.
TEST(LetterBlocks, GroupsOfFour) {
  using Blocks = std::vector<std::u32string>;
  const std::pair<std::u32string, Blocks> cases[] = {
      {U"", {}},
      {U"abc", {U"abc"}},
      {U"abcd", {U"abcd"}},
      {U"abcdefgh", {U"abcd", U"efgh"}},
      {U"abcdefghi", {U"abcd", U"efgh", U"i"}},
  };
  for (const auto& [text, blocks] : cases) EXPECT_EQ(letter_blocks(text), blocks);
}

TEST(ReverseLetters, ReversesCodePoints) {
  EXPECT_EQ(reverse_letters(U"محمد"), U"دمحم");
  EXPECT_EQ(reverse_letters(U""), U"");
}

}  // namespace
}  // namespace velmora
