// A stored word in a format string as the list spells it (Word::display()), written where the text goes:
// a list of hundreds of words formats without a string for each.
#pragma once

#include <string_view>

#include <fmt/format.h>

#include "dictionary/shared_dictionary.hpp"

namespace velmora {

struct DisplayedWord {
  const Word& word;
};
inline DisplayedWord displayed(const Word& word) { return {word}; }

}  // namespace velmora

template <>
struct fmt::formatter<velmora::DisplayedWord> : fmt::formatter<std::string_view> {
  template <typename FormatContext>
  auto format(const velmora::DisplayedWord& shown, FormatContext& context) const {
    // Most words have no non-joiner to put back: their text as it is stored.
    if (shown.word.joiners == 0) return fmt::formatter<std::string_view>::format(shown.word.text, context);
    return fmt::formatter<std::string_view>::format(shown.word.display(), context);
  }
};
