// Tests for the numeral systems, letter orders and value functions.
#include "abjad/numeral_systems.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "abjad/normalize.hpp"

namespace velmora {
namespace {

TEST(LetterValue, GhainAndJimInEverySystem) {
  struct Case {
    AbjadSystem system;
    std::uint32_t ghain;
    std::uint32_t jim;
  };
  const Case cases[] = {
      {AbjadSystem::kabir, 1000, 3}, {AbjadSystem::vazi, 28, 3},  {AbjadSystem::abtath, 19, 5},
      {AbjadSystem::ahtam, 28, 15},  {AbjadSystem::ayqagh, 4, 8}, {AbjadSystem::avilmana, 26, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letter_value(U'غ', c.system), c.ghain) << system_display_name(c.system);
    EXPECT_EQ(letter_value(U'ج', c.system), c.jim) << system_display_name(c.system);
  }
}

// Variants are compared with their base letter in every system, so no system may keep its own
// value for them. One fixed value follows, because two equal zeros would pass the comparison too.
TEST(LetterValue, VariantsCountAsTheirBaseLetter) {
  const std::pair<char32_t, char32_t> pairs[] = {
      {U'گ', U'ک'}, {U'آ', U'ا'}, {U'ء', U'ا'}, {U'پ', U'ب'}, {U'چ', U'ج'}, {U'ژ', U'ز'},
  };
  for (AbjadSystem system : ALL_SYSTEMS)
    for (const auto& [variant, base] : pairs)
      EXPECT_EQ(letter_value(variant, system), letter_value(base, system)) << system_display_name(system);
  EXPECT_EQ(letter_value(U'گ', AbjadSystem::kabir), 20u);
}

// The Arabic forms of ی and ک are among these, so text must be normalised before its value is
// taken, or those letters add nothing.
TEST(LetterValue, UnknownCodePointsAreWorthNothing) {
  for (AbjadSystem system : ALL_SYSTEMS)
    for (char32_t c : {U'a', U'\u06C0', U'\u064A', U'\u0643', U'\uFFFD', U'\0', char32_t{0xFFFFFFFF}})
      EXPECT_EQ(letter_value(c, system), 0u);
}

TEST(WordValue, KnownTotals) {
  struct Case {
    std::u32string text;
    std::uint32_t kabir;
  };
  const Case cases[] = {
      {U"محمد", 92},
      {U"علی", 110},
      {U"پدر", 206},
      {U"آب", 3},
      {U"", 0},
      {U"abc", 0},
      {normalize_text("بسم الله الرحمن الرحیم"), 786},
  };
  for (const auto& c : cases) EXPECT_EQ(word_value(c.text, AbjadSystem::kabir), c.kabir);
  EXPECT_EQ(word_value(U"محمد", AbjadSystem::vazi), 38u);
  EXPECT_EQ(word_value(U"", AbjadSystem::avilmana), 0u);
}

TEST(Maghribi, SixLettersDifferFromKabirAndTheRestAgree) {
  const std::pair<char32_t, std::uint32_t> differing[] = {
      {U'ص', 60}, {U'ض', 90}, {U'س', 300}, {U'ظ', 800}, {U'غ', 900}, {U'ش', 1000},
  };
  for (const auto& [letter, value] : differing) {
    EXPECT_EQ(letter_value(letter, AbjadSystem::maghribi), value);
    // Guards the list itself: an entry equal to its kabir value would not belong among the
    // differing letters.
    EXPECT_NE(letter_value(letter, AbjadSystem::kabir), value);
  }
  // Going through the whole alphabet means that any letter missing from the list above must match
  // kabir.
  for (char32_t letter : ABJAD_ORDER) {
    const bool differs = std::any_of(std::begin(differing), std::end(differing),
                                     [&](const auto& entry) { return entry.first == letter; });
    if (!differs) {
      EXPECT_EQ(letter_value(letter, AbjadSystem::maghribi), letter_value(letter, AbjadSystem::kabir));
    }
  }
  // Folded forms follow their base letter here as well.
  EXPECT_EQ(letter_value(U'گ', AbjadSystem::maghribi), 20u);
}

TEST(Maghribi, WordTotals) {
  struct Case {
    std::u32string text;
    std::uint32_t kabir;
    std::uint32_t maghribi;
  };
  const Case cases[] = {
      {U"محمد", 92, 92},
      {U"شمس", 400, 1340},  // ش and س both change
      {U"صبغ", 1092, 962},  // ص and غ
      {U"ضظ", 1700, 890},   // ض and ظ
      {normalize_text("بسم الله الرحمن الرحیم"), 786, 1026},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word_value(c.text, AbjadSystem::kabir), c.kabir);
    EXPECT_EQ(word_value(c.text, AbjadSystem::maghribi), c.maghribi);
  }
}

TEST(LetterOrders, EachIsAPermutationOfTheBaseLetters) {
  auto sorted_base = ABJAD_ORDER;
  std::sort(sorted_base.begin(), sorted_base.end());
  for (LetterOrder order :
       {LetterOrder::abjad, LetterOrder::abtath, LetterOrder::ahtam, LetterOrder::ayqagh, LetterOrder::avilmana}) {
    auto letters = order_letters(order);
    for (std::size_t p = 0; p < letters.size(); ++p) EXPECT_EQ(order_position(letters[p], order), p);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, sorted_base);
    EXPECT_FALSE(order_position(U'آ', order));
    EXPECT_FALSE(order_position(U'a', order));
  }
  // The alphabetical order puts و before ه.
  EXPECT_EQ(order_position(U'و', LetterOrder::abtath), 25u);
  EXPECT_EQ(order_position(U'ه', LetterOrder::abtath), 26u);
}

TEST(SystemKeys, EachSystemHasItsOwnKey) {
  EXPECT_EQ(system_key(AbjadSystem::kabir), "kabir");
  EXPECT_EQ(system_key(AbjadSystem::avilmana), "avilmana");
  for (const AbjadSystem system : ALL_SYSTEMS) {
    for (const AbjadSystem other : ALL_SYSTEMS) {
      if (other != system) {
        EXPECT_NE(system_key(system), system_key(other));
      }
    }
  }
}

// The names themselves are checked where they are printed (the calculation report's golden files);
// here only what every name must satisfy.
TEST(SystemKeys, DisplayNamesAreDistinctAndListedInOrder) {
  for (std::size_t i = 0; i < ALL_SYSTEMS.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(ALL_SYSTEMS[i]), i);
    EXPECT_FALSE(system_display_name(ALL_SYSTEMS[i]).empty());
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(system_display_name(ALL_SYSTEMS[i]), system_display_name(ALL_SYSTEMS[j]));
  }
}

}  // namespace
}  // namespace velmora
