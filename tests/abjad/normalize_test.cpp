// Tests for the alphabet, the normaliser and the letter-sequence helpers.
#include "abjad/normalize.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/utf8.hpp"

namespace velmora {
namespace {

// Pairs UTF-8 input with the code points that must remain after normalising. One table feeds two
// tests: the first checks the exact result through both overloads of normalize_text, the second
// feeds results back in and expects no change. The later tests cover large input, letter names and
// removal of repeats.
struct NormalizeCase {
  std::string input;
  std::u32string expected;
};

// The bytes FF and ED A0 80 are not valid UTF-8, so they decode to U+FFFD and are dropped as
// non-letters. The case with a zero byte gives its length explicitly, since a plain literal would
// end at that byte.
const NormalizeCase kNormalizeCases[] = {
    // ب kasra س sukun م kasra, space, ا ل ل shadda superscript-alef ه kasra
    {"\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u0670\u0647\u0650", U"بسمالله"},
    {"مؤمنة", U"مومنه"},
    {"علي", U"علی"},
    {"كتاب", U"کتاب"},
    {"آب", U"آب"},
    {"پدر", U"پدر"},
    {"چژگ", U"چژگ"},
    {"۱۲۳ abc", U"abc"},
    {"123", U""},
    {"\uFEFB", U"ل"},
    {"\uFEFC\uFED9\uFEDA\uFEEF\uFEF0", U"لککیی"},
    {"ءأإٱٲٳ", U"اااااا"},
    {"ئىۀ", U"ییه"},
    {"می\u200cشود، ـمـ!", U"میشودم"},
    {"Hi, there?\n", U"Hithere"},
    {"αβ 中", U"αβ中"},
    {"\xFF\u0628\xED\xA0\x80", U"ب"},
    {std::string("a\0b", 3), U"ab"},
    {"", U""},
};

TEST(NormalizeText, DropsNonLettersAndFoldsVariants) {
  for (const auto& c : kNormalizeCases) {
    EXPECT_EQ(normalize_text(c.input), c.expected) << c.input;
    // The overload taking code points must agree with the one taking bytes.
    EXPECT_EQ(normalize_text(decode_utf8(c.input)), c.expected) << c.input;
  }
}

TEST(NormalizeText, IsIdempotent) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::string noise(4096, '\0');
  for (char& b : noise) b = static_cast<char>(rng() & 0xFF);
  std::u32string mixed = U"a\u064B\u0670\uFEFB\u0629\u0643 ۱x";
  // A surrogate and values past U+10FFFF cannot come out of decode_utf8, so they are handed to the
  // code point overload directly.
  mixed += std::u32string{0xD800, 0x10FFFF, 0x110000, 0xFFFFFFFF};

  std::vector<std::u32string> inputs{decode_utf8(noise), mixed};
  for (const auto& c : kNormalizeCases) inputs.push_back(decode_utf8(c.input));
  for (const auto& input : inputs) {
    const std::u32string once = normalize_text(input);
    EXPECT_EQ(normalize_text(once), once);
    // to_utf8 writes surrogates and out-of-range values as U+FFFD, so this round trip would change
    // the text if normalising had let one through.
    EXPECT_EQ(normalize_text(to_utf8(once)), once);
  }
}

TEST(NormalizeText, HandlesMegabyteInput) {
  using namespace std::string_literals;
  // The s suffix on the repeated piece keeps its final zero byte. Each piece leaves exactly three
  // letters, hence the multiple of 3 below, whatever the number of pieces.
  std::string text;
  while (text.size() < (1u << 20)) text += "\u0628\u0650\u0633\u0652\u0645\u0650 \xFF\0"s;
  const std::u32string letters = normalize_text(text);
  EXPECT_EQ(letters.size() % 3, 0u);
  EXPECT_EQ(letters.substr(0, 6), U"بسمبسم");
}

TEST(LetterName, NamesExactlyTheBaseLetters) {
  std::string all;
  for (char32_t letter : ABJAD_ORDER) {
    const auto name = letter_name(letter);
    // Must be an assertion that stops the test, because the next step dereferences the name.
    ASSERT_TRUE(name) << static_cast<std::uint32_t>(letter);
    all += *name;
  }
  // Joining the names in ABJAD_ORDER checks their spelling and the order of the alphabet at once.
  EXPECT_EQ(all, "الفباجیمدالهاواوزاحاطایاکافلاممیمنونسینعینفاصادقافراشینتاثاخاذالضادظاغین");
  EXPECT_EQ(letter_name(U'ی'), "یا");
  EXPECT_EQ(letter_name(U'غ'), "غین");
  for (char32_t other : {U'آ', U'پ', U'چ', U'ژ', U'گ', U'a', U'\u064A', U'\u0643', U'\uFFFD'})
    EXPECT_FALSE(letter_name(other)) << static_cast<std::uint32_t>(other);
}

TEST(UniqueLetters, KeepsFirstOccurrences) {
  std::u32string long_text;
  for (int i = 0; i < 100; ++i) long_text += U"ابجا";
  struct Case {
    std::u32string input;
    std::u32string expected;
  };
  const Case cases[] = {
      {U"", U""}, {U"ااا", U"ا"}, {U"محمد", U"محد"}, {U"آاآ", U"آا"}, {long_text, U"ابج"},
  };
  for (const auto& c : cases) EXPECT_EQ(unique_letters(c.input), c.expected);
  // Unlike unique_letters, the count includes repeats: محمد has four letters but three distinct
  // ones.
  EXPECT_EQ(letter_count(U"محمد"), 4u);
  EXPECT_EQ(letter_count(U""), 0u);
}

}  // namespace
}  // namespace velmora
