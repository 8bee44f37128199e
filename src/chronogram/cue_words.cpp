#include "chronogram/cue_words.hpp"

#include <algorithm>
#include <vector>

#include "abjad/normalize.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::string_view NON_JOINER = "\u200C";

// Quotes, brackets and the stops that poems and their editions set around a word.
bool is_punctuation(char32_t c) {
  if (c < 0x80) return !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
  return (c >= 0x00A1 && c <= 0x00BF) || c == 0x060C || c == 0x061B || c == 0x061F || c == 0x066A || c == 0x066B ||
         c == 0x066C || c == 0x06D4 || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || c == 0xFD3E ||
         c == 0xFD3F || (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F);
}

// The normal forms of `words`, by length in bytes, so most words meet no comparison at all.
class NormalForms {
 public:
  template <std::size_t N>
  explicit NormalForms(const std::array<std::string_view, N>& words) {
    for (std::string_view word : words) {
      std::string normal = to_utf8(normalize_text(word));
      by_length_.at(normal.size()).push_back(std::move(normal));
    }
  }
  bool holds(std::string_view normal) const {
    if (normal.empty() || normal.size() >= by_length_.size()) return false;
    const std::vector<std::string>& same_length = by_length_[normal.size()];
    return std::find(same_length.begin(), same_length.end(), normal) != same_length.end();
  }

 private:
  std::array<std::vector<std::string>, 64> by_length_;
};

const NormalForms& cues() {
  static const NormalForms forms(CUE_WORDS);
  return forms;
}

bool is_suffix(std::string_view written) {
  static const NormalForms forms(CUE_SUFFIXES);
  return forms.holds(to_utf8(normalize_text(written)));
}

bool is_cue_form(std::string_view written) { return cues().holds(to_utf8(normalize_text(written))); }

}  // namespace

std::string_view without_punctuation(std::string_view word) {
  std::size_t begin = 0;
  for (std::size_t at = 0; at < word.size() && is_punctuation(next_valid_code_point(word, at));) begin = at;
  std::size_t end = word.size();
  while (end > begin) {
    std::size_t lead = end - 1;
    while (lead > begin && (static_cast<unsigned char>(word[lead]) & 0xC0) == 0x80) --lead;
    std::size_t at = lead;
    if (!is_punctuation(next_valid_code_point(word, at))) break;
    end = lead;
  }
  return word.substr(begin, end - begin);
}

bool is_cue(std::string_view word, bool plain) {
  if (plain) return cues().holds(word);
  const std::string_view bare = without_punctuation(word);
  const std::size_t joiner = bare.rfind(NON_JOINER);
  if (joiner == std::string_view::npos) return is_cue_form(bare);
  // The part after the last non-joiner is the cue itself, or a suffix of the part before it.
  const std::string_view last = bare.substr(joiner + NON_JOINER.size());
  if (is_cue_form(last)) return true;
  const std::string_view before = bare.substr(0, joiner);
  const std::size_t earlier = before.rfind(NON_JOINER);
  return is_suffix(last) &&
         is_cue_form(earlier == std::string_view::npos ? before : before.substr(earlier + NON_JOINER.size()));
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
