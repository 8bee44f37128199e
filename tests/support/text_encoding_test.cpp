// Text files in the encodings Persian texts come in, against ICU's own converters on generated texts.
#include "support/text_encoding.hpp"

#include <unicode/ucnv.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/utf8.hpp"

namespace velmora {
namespace {

// The text in `encoding` as ICU writes it.
std::string encoded(const std::string& utf8, const char* encoding) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out(utf8.size() * 4 + 8, '\0');
  const int32_t size = ucnv_convert(encoding, "UTF-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                                    static_cast<int32_t>(utf8.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// Persian and Arabic words in the letters Windows-1256 holds (its yeh is the Arabic ي: a Persian ی has no
// byte there), punctuation, digits and line ends.
std::string generated_text(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"خاک",    "مصلي", "بجو", "تاريخش", "گل", "پژوهش", "چون",  "ة",
                                                  "ء",      "ى",    "ك",   "،",      "؛",  "؟",     "«",    "»",
                                                  "\u200c", "abc",  "12",  " ",      " ",  "\n",    "\r\n", "\t"};
  std::string text;
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  for (int i = 0; i < 60; ++i) text += pieces[pick(random)];
  return text;
}

TEST(TextEncoding, ReadsEachEncodingAsIcuWritesIt) {
  std::mt19937 random(1256);
  struct Form {
    const char* icu;
    std::string bom;
    TextEncoding read_as;
  };
  const Form forms[] = {
      {"UTF-8", "", TextEncoding::utf8},
      {"UTF-8", "\xEF\xBB\xBF", TextEncoding::utf8},
      {"UTF-16LE", "\xFF\xFE", TextEncoding::utf16le},
      {"UTF-16BE", "\xFE\xFF", TextEncoding::utf16be},
      {"windows-1256", "", TextEncoding::windows1256},
  };
  for (int round = 0; round < 200; ++round) {
    const std::string text = generated_text(random);
    for (const Form& form : forms) {
      const Result<DecodedText> read = decode_text_file(form.bom + encoded(text, form.icu));
      ASSERT_TRUE(read.ok()) << form.icu << ": " << read.error();
      EXPECT_EQ(read.value().utf8, text) << form.icu;
      EXPECT_EQ(read.value().encoding, form.read_as) << form.icu;
    }
  }
  // A character beyond the basic plane, in UTF-16 a surrogate pair.
  const std::string emoji = "گل 🌹";
  EXPECT_EQ(decode_text_file("\xFF\xFE" + encoded(emoji, "UTF-16LE")).value().utf8, emoji);
}

TEST(TextEncoding, WhatIsNoTextIsRefusedNamingWhatWasTried) {
  const std::string cases[] = {
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),  // an image
      std::string("\xFF\xFE\x41", 3),                    // UTF-16 of an odd length
      std::string("\xFF\xFE\x00\xDC", 4),                // a low surrogate alone
      std::string("\xFE\xFF\xD8\x00", 4),                // a high surrogate at the end
      "\xEF\xBB\xBF\xC0\xAF",                            // a byte-order mark before bytes that are no UTF-8
      std::string("PK\x03\x04\0\0", 6),                  // an archive: valid UTF-8, but a NUL is in no text
  };
  for (const std::string& bytes : cases) {
    const Result<DecodedText> read = decode_text_file(bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.code(), ErrorCode::invalid_input);
    EXPECT_NE(read.error().find("Windows-1256"), std::string::npos) << read.error();
  }
}

}  // namespace
}  // namespace velmora
