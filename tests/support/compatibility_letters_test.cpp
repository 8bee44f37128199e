// Presentation forms read as their letters, against ICU's blocks and its compatibility decomposition of each one.
#include "support/compatibility_letters.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include "support/utf8.hpp"

namespace velmora {
namespace {

bool in_presentation_blocks(char32_t c) {
  const UBlockCode block = ublock_getCode(static_cast<UChar32>(c));
  return block == UBLOCK_ARABIC_PRESENTATION_FORMS_A || block == UBLOCK_ARABIC_PRESENTATION_FORMS_B;
}

TEST(CompatibilityLetters, EveryPresentationFormAsIcuDecomposesIt) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::size_t forms = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    icu::UnicodeString mapping;
    EXPECT_EQ(is_presentation_form(c), in_presentation_blocks(c)) << std::hex << static_cast<std::uint32_t>(c);
    const bool decomposes = in_presentation_blocks(c) && nfkd->getDecomposition(static_cast<UChar32>(c), mapping);
    std::string expected;
    if (decomposes) mapping.toUTF8String(expected);
    EXPECT_EQ(to_utf8(compatibility_letters(c)), expected) << std::hex << static_cast<std::uint32_t>(c);
    forms += decomposes;
  }
  EXPECT_GT(forms, 700u);
}

TEST(CompatibilityLetters, ATextKeepsEverythingElse) {
  EXPECT_EQ(with_compatibility_letters("ﺧﺎﮎ ﻣﺼﻠﯽ"), "خاک مصلی");
  EXPECT_EQ(with_compatibility_letters("بسم ﷲ"), "بسم الله");
  EXPECT_EQ(with_compatibility_letters("ﻻ é ﬁ \uFEFF"), "لا é ﬁ \uFEFF");  // Latin ligatures and the BOM stay
  const std::string plain = "بِسْمِ اللّٰهِ 786";
  EXPECT_EQ(with_compatibility_letters(plain), plain);
}

}  // namespace
}  // namespace velmora
