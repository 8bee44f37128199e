// NFC from the generated tables against ICU's own normalizer, over hand-picked and generated texts.
#include "support/unicode_normalize.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::string code_points(std::u32string_view text) {
  std::ostringstream out;
  for (char32_t c : text) out << " U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c);
  return out.str();
}

// ICU's answer for a text of scalar values.
std::u32string icu_nfc(std::u32string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString source;
  for (char32_t c : text) source.append(static_cast<UChar32>(c));
  const icu::UnicodeString normalized = normalizer->normalize(source, status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::u32string out;
  for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
    out += static_cast<char32_t>(normalized.char32At(i));
  }
  return out;
}

TEST(Nfc, HandPickedCases) {
  struct Case {
    const char* what;
    std::u32string text, expected;
  };
  const Case cases[] = {
      {"alef + madda above", U"\u0627\u0653", U"\u0622"},
      {"alef + hamza above", U"\u0627\u0654", U"\u0623"},
      {"alef + hamza below", U"\u0627\u0655", U"\u0625"},
      {"waw + hamza above", U"\u0648\u0654", U"\u0624"},
      {"yeh + hamza above", U"\u064A\u0654", U"\u0626"},
      {"ae + hamza above", U"\u06D5\u0654", U"\u06C0"},
      // Heh and Farsi yeh have no composite with hamza: the pair stays as typed.
      {"heh + hamza above", U"\u0647\u0654", U"\u0647\u0654"},
      {"farsi yeh + hamza above", U"\u06CC\u0654", U"\u06CC\u0654"},
      {"e + acute", U"e\u0301", U"\u00E9"},
      {"shadda after fatha moves behind it", U"\u0628\u0651\u064E", U"\u0628\u064E\u0651"},
      {"dot below goes first, then joins", U"a\u0307\u0323", U"\u1EA1\u0307"},
      {"Vietnamese stack in either order", U"e\u0323\u0302", U"\u1EC7"},
      {"Vietnamese stack, marks swapped", U"e\u0302\u0323", U"\u1EC7"},
      {"acute blocked by overline of its class", U"a\u0305\u0301", U"a\u0305\u0301"},
      {"acute passes a lower class", U"a\u0316\u0301", U"\u00E1\u0316"},
      {"acute blocked by a starter", U"a\u200C\u0301", U"a\u200C\u0301"},
      {"Hangul L + V", U"\u1100\u1161", U"\uAC00"},
      {"Hangul LV + T", U"\uAC00\u11A8", U"\uAC01"},
      {"Hangul L + V + T", U"\u1100\u1161\u11A8", U"\uAC01"},
      {"Hangul LVT takes no second T", U"\uAC01\u11A8", U"\uAC01\u11A8"},
      {"excluded composite stays apart", U"\u0958", U"\u0915\u093C"},
      {"singleton decomposes", U"\u2126", U"\u03A9"},
      {"non-starter decomposition", U"\u0344", U"\u0308\u0301"},
      {"empty", U"", U""},
      {"Persian word with joiner", U"\u0645\u06CC\u200C\u0631\u0648\u0645", U"\u0645\u06CC\u200C\u0631\u0648\u0645"},
      {"lone surrogate", U"\xD800", U"\xD800"},
      {"surrogate before a mark", U"\xDC00\u0301", U"\xDC00\u0301"},
      {"past U+10FFFF", U"\x110000\u0301", U"\x110000\u0301"},
      {"largest value", U"\xFFFFFFFF", U"\xFFFFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(code_points(nfc(c.text)), code_points(c.expected)) << c.what;
    // The expectations are ICU's too, where ICU can hold the text.
    const bool scalar_values = std::all_of(c.text.begin(), c.text.end(),
                                           [](char32_t x) { return x <= 0x10FFFF && (x < 0xD800 || x > 0xDFFF); });
    if (scalar_values) {
      EXPECT_EQ(code_points(icu_nfc(c.text)), code_points(c.expected)) << c.what;
    }
  }
}

TEST(Nfc, EverySingleCodePointAnswersAsIcu) {
  int differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u32string text(1, c);
    if (nfc(text) != icu_nfc(text) && ++differences <= 5) ADD_FAILURE() << code_points(text);
  }
  EXPECT_EQ(differences, 0);
}

// Code points from the parts of Unicode where normalization has work to do, mixed in random texts.
class TextGenerator {
 public:
  std::u32string text() {
    std::u32string out;
    const int length = pick(1, 12);
    while (static_cast<int>(out.size()) < length) append_piece(out);
    return out;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  char32_t pick_from(const std::u32string& pool) { return pool[pick(0, static_cast<int>(pool.size()) - 1)]; }
  char32_t pick_in(char32_t first, char32_t last) { return static_cast<char32_t>(pick(first, last)); }

  void append_piece(std::u32string& out) {
    switch (pick(0, 8)) {
      case 0: out += pick_from(LATIN); break;
      case 1: out += pick_in(0x0621, 0x064A); break;  // Arabic letters
      case 2: out += pick_from(ARABIC_MARKS); break;
      case 3: out += pick_in(0x1100, 0x11FF); break;  // Hangul jamo
      case 4: out += pick_in(0xAC00, 0xD7A3); break;  // Hangul syllables
      case 5: {                                       // a Latin letter under marks in a shuffled order
        out += pick_from(LATIN);
        std::u32string marks;
        for (int n = pick(1, 4); n > 0; --n) marks += pick_in(0x0300, 0x036F);
        std::shuffle(marks.begin(), marks.end(), random_);
        out += marks;
        break;
      }
      case 6: {  // a Vietnamese vowel with its shape and tone marks in either order
        out += pick_from(VIETNAMESE_VOWELS);
        std::u32string marks{pick_from(VIETNAMESE_SHAPES), pick_from(VIETNAMESE_TONES)};
        std::shuffle(marks.begin(), marks.end(), random_);
        out += marks.substr(0, pick(1, 2));
        break;
      }
      case 7: {  // anywhere in Unicode but the surrogates, which a UTF-16 string cannot carry alone
        char32_t c = pick_in(0, 0x10FFFF - 0x800);
        out += c < 0xD800 ? c : c + 0x800;
        break;
      }
      default: out += pick_from(relevant_); break;
    }
  }

  // Every code point ICU decomposes, gives a class or may compose.
  static std::u32string normalization_relevant() {
    std::u32string pool;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
      if (u_getCombiningClass(c) != 0 || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) != UNORM_YES ||
          u_getIntPropertyValue(c, UCHAR_NFD_QUICK_CHECK) != UNORM_YES) {
        pool += static_cast<char32_t>(c);
      }
    }
    return pool;
  }

  inline static const std::u32string LATIN = U"aeiouAEIOUcnsyzCNSYZ\u00E9\u00C5\u00F1\u01A1\u01B0";
  inline static const std::u32string ARABIC_MARKS =
      U"\u064B\u064C\u064D\u064E\u064F\u0650\u0651\u0652\u0653\u0654\u0655\u0670";
  inline static const std::u32string VIETNAMESE_VOWELS = U"aeiouyAEOU\u00E2\u00EA\u00F4\u0103\u01A1\u01B0";
  inline static const std::u32string VIETNAMESE_SHAPES = U"\u0302\u0306\u031B";
  inline static const std::u32string VIETNAMESE_TONES = U"\u0300\u0301\u0303\u0309\u0323";
  std::mt19937 random_{20270103};
  const std::u32string relevant_ = normalization_relevant();
};

TEST(Nfc, GeneratedTextsAnswerAsIcu) {
  TextGenerator generator;
  int differences = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::u32string text = generator.text();
    if (nfc(text) != icu_nfc(text) && ++differences <= 5) {
      ADD_FAILURE() << code_points(text) << " became" << code_points(nfc(text)) << ", ICU says"
                    << code_points(icu_nfc(text));
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace velmora
