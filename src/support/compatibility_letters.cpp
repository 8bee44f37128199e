// Presentation forms to letters, from the table the tables tool writes from ICU's compatibility mappings.
#include "support/compatibility_letters.hpp"

#include <algorithm>

#include "support/unicode_tables.hpp"
#include "support/utf8.hpp"

namespace velmora {

std::u32string_view compatibility_letters(char32_t c) {
  if (!is_presentation_form(c)) return {};
  const auto& forms = unicode::detail::ARABIC_COMPATIBILITY;
  const auto found = std::lower_bound(forms.begin(), forms.end(), c,
                                      [](const auto& form, char32_t wanted) { return form.code_point < wanted; });
  if (found == forms.end() || found->code_point != c) return {};
  return {unicode::detail::ARABIC_COMPATIBILITY_LETTERS.data() + found->offset, found->length};
}

std::string with_compatibility_letters(std::string_view utf8) {
  // Every presentation form is three bytes starting EF AD..EF BB; a text without that lead byte has none.
  if (utf8.find('\xEF') == std::string_view::npos) return std::string(utf8);
  const std::u32string text = decode_utf8(utf8);
  if (std::none_of(text.begin(), text.end(), is_presentation_form)) return std::string(utf8);
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    const std::u32string_view letters = compatibility_letters(c);
    if (letters.empty()) {
      out += c;
    } else {
      out += letters;
    }
  }
  return to_utf8(out);
}

}  // namespace velmora
