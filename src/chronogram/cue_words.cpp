#include "chronogram/cue_words.hpp"

#include <algorithm>
#include <vector>

#include "abjad/normalize.hpp"
#include "support/utf8.hpp"

namespace velmora {

bool is_cue(std::string_view word, bool plain) {
  // By length in bytes, so most words meet no comparison at all.
  static const std::array<std::vector<std::string>, 64> CUES = [] {
    std::array<std::vector<std::string>, 64> cues;
    for (std::string_view cue : CUE_WORDS) {
      std::string normal = to_utf8(normalize_text(cue));
      cues.at(normal.size()).push_back(std::move(normal));
    }
    return cues;
  }();
  const auto listed = [](std::string_view w) {
    if (w.size() >= CUES.size()) return false;
    const std::vector<std::string>& same_length = CUES[w.size()];
    return std::find(same_length.begin(), same_length.end(), w) != same_length.end();
  };
  return listed(word) || (!plain && listed(to_utf8(normalize_text(word))));
}

const std::u32string& cue_initials() {
  static const std::u32string initials = [] {
    std::u32string firsts;
    for (std::string_view cue : CUE_WORDS) {
      const char32_t first = normalize_text(cue).front();
      if (firsts.find(first) == std::u32string::npos) firsts += first;
    }
    return firsts;
  }();
  return initials;
}

}  // namespace velmora
