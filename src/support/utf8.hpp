// UTF-8 decoding and encoding of code points, the one place that touches raw bytes.
#pragma once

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

}  // namespace velmora
