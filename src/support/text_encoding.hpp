// A text file as it was saved: UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark, or
// Windows-1256, the encoding older Persian files were saved in.
#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

enum class TextEncoding : std::uint8_t { utf8, utf16le, utf16be, windows1256 };

// "UTF-8", "UTF-16", "Windows-1256": as the user is told which one was read.
std::string_view encoding_name(TextEncoding encoding);

struct DecodedText {
  std::string utf8;
  TextEncoding encoding;
};

// A UTF-8 text is kept as it is (less its byte-order mark). Bytes that are no text in any of the three (a
// NUL or another control character where none belongs, a broken UTF-16 text) are refused, invalid_input,
// in one Persian sentence that names what was tried.
Result<DecodedText> decode_text_file(std::string bytes);

}  // namespace velmora
