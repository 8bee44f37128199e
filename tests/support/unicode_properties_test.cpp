// The generated property tables against the ICU they were made from, over every code point.
#include "support/unicode_properties.hpp"

#include <unicode/uchar.h>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The loop also covers surrogates and unassigned code points, so the tables must agree with ICU
// there too.
TEST(UnicodeProperties, EveryCodePointAnswersAsIcu) {
  int differences = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const auto cp = static_cast<char32_t>(c);
    const auto type = u_charType(c);
    // Number here means three general categories: Nd such as 5, Nl such as Ⅻ, and No such as ².
    const bool number = type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
    if (is_alphabetic(cp) != static_cast<bool>(u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) ||
        is_white_space(cp) != static_cast<bool>(u_isUWhiteSpace(c)) || is_number_character(cp) != number) {
      // Only the first five differences are printed, but all are counted, so a badly wrong table
      // does not flood the log.
      if (++differences <= 5) ADD_FAILURE() << "U+" << std::hex << c;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(UnicodeProperties, KnownLettersSpacesAndDigits) {
  struct Case {
    char32_t c;
    bool alphabetic, white_space, number;
  };
  const Case cases[] = {
      {U'ا', true, false, false},        {U'ی', true, false, false},  {U'\u0651', true, false, false},  // shadda
      {U'\u200c', false, false, false},  {U' ', false, true, false},  {U'\u00a0', false, true, false},
      {U'۵', false, false, true},        {U'٢', false, false, true},  {U'5', false, false, true},
      {U'Ⅻ', true, false, true},         {U'؟', false, false, false}, {0x110000, false, false, false},
      {0xFFFFFFFF, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_alphabetic(c.c), c.alphabetic) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(is_white_space(c.c), c.white_space) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(is_number_character(c.c), c.number) << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace velmora
