// Tests for UTF-8 decoding, encoding and trimming.
#include "support/utf8.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(Utf8, RoundTripsWellFormedText) {
  for (const std::u32string& text : {std::u32string(), std::u32string(U"abc"), std::u32string(U"بسم الله"),
                                     std::u32string(U"x\u00E9\u200c\U0001F600")}) {
    EXPECT_EQ(decode_utf8(to_utf8(text)), text);
  }
  EXPECT_EQ(to_utf8(U'\u06CC'), "\xDB\x8C");
  EXPECT_EQ(to_utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(Utf8, IllFormedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"\xFF", U"\uFFFD"},
      {"a\xD8", U"a\uFFFD"},                              // truncated two-byte sequence
      {"\xC0\x80", U"\uFFFD\uFFFD"},                      // overlong NUL
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80\xD8\xA8", U"\uFFFD\u0628"},                  // stray trail byte, then ب
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8, EncodesInvalidCodePointsAsReplacement) {
  EXPECT_EQ(to_utf8(char32_t{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(to_utf8(char32_t{0x110000}), "\xEF\xBF\xBD");
  EXPECT_EQ(to_utf8(std::u32string_view(U"a\xDFFF"
                                        U"b")),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(Utf8, RandomBytesDecodeToScalarValuesStably) {
  std::mt19937 rng(7);
  std::string bytes(1 << 20, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  const std::u32string decoded = decode_utf8(bytes);
  ASSERT_LE(decoded.size(), bytes.size());
  for (char32_t c : decoded) ASSERT_TRUE(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
  EXPECT_EQ(decode_utf8(to_utf8(decoded)), decoded);
}

// The decoder is the oracle: bytes are well-formed exactly when decoding and encoding gives them back.
TEST(Utf8, ValidityAndTheUncheckedReaderAgreeWithTheDecoder) {
  std::vector<std::string> samples;
  const char ends[] = {'\x00', '\x7F', '\x80', '\xBF', '\xC0', '\xFF'};
  for (int a = 0; a < 256; ++a) {
    samples.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      samples.push_back(two);
      if (a < 0xE0) continue;
      for (char c : ends) {
        samples.push_back(two + c);
        if (a >= 0xF0)
          for (char d : ends) samples.push_back(two + c + d);
      }
    }
  }
  std::size_t k = 0;
  for (const std::string& bytes : samples) {
    // Also inside a longer text, at every offset from the start of the sixteen-byte blocks the checker
    // reads at once, with two-byte characters straddling the blocks' ends.
    std::string placed(k % 2, 'a');
    for (std::size_t n = k++ / 2 % 9; n > 0; --n) placed += "\xD8\xA8";
    placed += bytes;
    for (int n = 0; n < 10; ++n) placed += "\xD8\xA8";
    for (const std::string& text : {bytes, "ab" + bytes + "\xD8\xA8", placed}) {
      const bool valid = to_utf8(decode_utf8(text)) == text;
      ASSERT_EQ(is_valid_utf8(text), valid) << testing::PrintToString(text);
      if (!valid) continue;
      std::u32string read;
      for (std::size_t i = 0; i < text.size();) read.push_back(next_valid_code_point(text, i));
      ASSERT_EQ(read, decode_utf8(text)) << testing::PrintToString(text);
    }
  }
}

// Pieces are cut where the cores divide the text, a megabyte at least each: a cut must never split a
// character of a valid text, and a fault next to a cut must still be found.
TEST(Utf8, ParallelCheckAgreesAtAndAroundEveryCut) {
  std::string text;
  while (text.size() < (std::size_t{3} << 20)) text += "\xF0\x9F\x98\x80 \xD8\xA8\xE2\x80\x8C";
  ASSERT_TRUE(is_valid_utf8_in_parallel(text));
  ASSERT_TRUE(is_valid_utf8_in_parallel(""));
  for (const std::size_t cut : {text.size() / 2, text.size() / 3, text.size() / 3 * 2}) {
    for (std::size_t at = cut - 4; at <= cut + 4; ++at) {
      const char kept = text[at];
      for (const char fault : {'\x80', '\xC0', '\xF0'}) {
        text[at] = fault;
        ASSERT_EQ(is_valid_utf8_in_parallel(text), is_valid_utf8(text)) << "byte " << at << " of " << text.size();
      }
      text[at] = kept;
    }
  }
}

TEST(Utf8, TrimsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  abc \n", "abc"},
      {"a b", "a b"},
      {"\u00A0\u2003\u0645\u062A\u0646\u3000\t", "\u0645\u062A\u0646"},
      {"\u200c\u0645", "\u200c\u0645"},  // ZWNJ is not white space
      {" \xFF ", "\xFF"},                // invalid bytes are content, not space
  };
  for (const auto& c : cases) EXPECT_EQ(trim_view(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace velmora
