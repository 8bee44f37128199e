// Reading a text file in the encodings Persian texts are found in, into UTF-8.
#include "support/text_encoding.hpp"

#include <algorithm>

#include "support/unicode_tables.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

Failure not_a_text() {
  return failure(
      ErrorCode::invalid_input,
      "این پرونده متن نیست یا رمزگذاری‌اش شناخته نیست: UTF-8، UTF-16 و Windows-1256 آزموده شد.");
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += to_utf8(c);
  }
}

Result<DecodedText> from_utf16(std::string_view bytes, bool little_endian) {
  if (bytes.size() % 2 != 0) return not_a_text();
  const auto unit = [&](std::size_t i) {
    const auto lo = static_cast<unsigned char>(bytes[i + (little_endian ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(bytes[i + (little_endian ? 1 : 0)]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return not_a_text();
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return not_a_text();
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return not_a_text();
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    append(out, c);
  }
  return DecodedText{std::move(out), little_endian ? TextEncoding::utf16le : TextEncoding::utf16be};
}

// Every byte of Windows-1256 is a character; a text of it still holds no control bytes but the line ends,
// the tab and the form feed: such a byte means the file is no text at all.
Result<DecodedText> from_windows_1256(std::string_view bytes) {
  const bool controls = std::any_of(bytes.begin(), bytes.end(), [](char b) {
    const auto u = static_cast<unsigned char>(b);
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f';
  });
  if (controls) return not_a_text();
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    append(out, u < 0x80 ? u : unicode::detail::WINDOWS_1256_HIGH[u - 0x80]);
  }
  return DecodedText{std::move(out), TextEncoding::windows1256};
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::utf8: return "UTF-8";
    case TextEncoding::utf16le:
    case TextEncoding::utf16be: return "UTF-16";
    case TextEncoding::windows1256: return "Windows-1256";
  }
  return "";
}

Result<DecodedText> decode_text_file(std::string bytes) {
  const std::string_view view(bytes);
  if (view.starts_with("\xFF\xFE")) return from_utf16(view.substr(2), true);
  if (view.starts_with("\xFE\xFF")) return from_utf16(view.substr(2), false);
  const bool bom = view.starts_with(UTF8_BOM);
  // A NUL is in no text: the bytes are a program's or an image's, whatever else they spell.
  if (view.find('\0') != std::string_view::npos) return not_a_text();
  if (is_valid_utf8_in_parallel(bom ? view.substr(UTF8_BOM.size()) : view)) {
    if (bom) bytes.erase(0, UTF8_BOM.size());
    return DecodedText{std::move(bytes), TextEncoding::utf8};
  }
  if (bom) return not_a_text();
  return from_windows_1256(view);
}

}  // namespace velmora
