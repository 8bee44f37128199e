// The Arabic presentation forms (U+FB50–U+FDFF, U+FE70–U+FEFF) read as the letters they stand for: a text
// copied from a PDF or typed in an old encoding often holds nothing else.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

inline bool is_presentation_form(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }

// A presentation form's or ligature's letters (its compatibility decomposition: ﷲ is ا ل ل ه); empty for any
// other code point.
std::u32string_view compatibility_letters(char32_t c);

// The text with every presentation form written as its letters; the same bytes when it holds none.
std::string with_compatibility_letters(std::string_view utf8);

}  // namespace velmora
