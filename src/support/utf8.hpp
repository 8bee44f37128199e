// UTF-8 decoding and encoding of code points, the one place that touches raw bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Invalid or truncated sequences become U+FFFD; never fails.
std::u32string decode_utf8(std::string_view utf8);

// Surrogates and values above U+10FFFF are written as U+FFFD.
std::string to_utf8(std::u32string_view text);
std::string to_utf8(char32_t letter);

// Strips Unicode white space (White_Space property) from both ends.
std::string_view trim_view(std::string_view utf8);

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The same answer for a text of megabytes, checked in pieces on all cores.
bool is_valid_utf8_in_parallel(std::string_view bytes);

// What a person is told of a text that is not UTF-8: nearly always a file saved in another encoding.
inline constexpr std::string_view NOT_UTF8_TEXT =
    "این متن UTF-8 نیست؛ پرونده را با رمزگذاری UTF-8 ذخیره کن و دوباره بگشا.";

// The code point at byte `i` of text is_valid_utf8 accepted; `i` moves past it. Inline and unchecked: a long
// text is read at the speed of its bytes.
inline char32_t next_valid_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) {
    i += 1;
    return lead;
  }
  if (lead < 0xE0) {
    const char32_t c = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    i += 2;
    return c;
  }
  if (lead < 0xF0) {
    const char32_t c = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    i += 3;
    return c;
  }
  const char32_t c = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  i += 4;
  return c;
}

}  // namespace velmora
