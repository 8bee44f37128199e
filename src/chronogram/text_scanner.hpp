// The text scanner: lines of UTF-8 split into hemistichs of words, each word counted under the rules as its
// bytes go by and marked when it is a cue word.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "abjad/normalize.hpp"
#include "abjad/rule_set.hpp"
#include "chronogram/cue_words.hpp"
#include "support/utf8.hpp"

namespace velmora {

// Word offsets are 32 bits: a longer text is refused.
inline constexpr std::size_t LONGEST_TEXT = std::size_t{1} << 31;

// Sixteen bytes: a hemistich of a text with no line breaks holds all its words at once.
struct Token {
  std::uint32_t begin;  // bytes of the line, a text being under LONGEST_TEXT
  std::uint32_t end;
  std::uint64_t value : 63;  // no text that short reaches the 64th bit
  std::uint64_t cue : 1;
};

struct Part {
  std::vector<Token> words;
  std::uint64_t value = 0;  // of all its words
  bool cue = false;         // any of its words a cue
};

// Splits lines of well-formed UTF-8 into hemistichs of words, counting each word as its bytes go by.
class LineSplitter {
 public:
  explicit LineSplitter(const CompiledRules& rules);

  // Hands each hemistich of the line that holds a word to `visit` as soon as it ends, so a line of any
  // length holds one hemistich at a time. `part` keeps its storage from line to line.
  template <typename Visit>
  void split(std::string_view line, Part& part, Visit&& visit) const {
    const auto clear_part = [&] {
      part.words.clear();
      part.value = 0;
      part.cue = false;
    };
    const auto next_part = [&] {
      if (!part.words.empty()) visit(static_cast<const Part&>(part));
      clear_part();
    };
    clear_part();
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    const auto is_block_lead = [bytes](std::size_t at) { return (bytes[at] & 0xFC) == 0xD8; };
    // Given the word's state rather than sharing it, so the loop below keeps that state in registers.
    const auto keep_word = [&](std::size_t begin, std::size_t end, std::uint64_t value, std::uint32_t kinds) {
      const bool plain = kinds & PLAIN;
      // A word of plain letters is its own normal form: unless its value is a cue's, it is none. Any other
      // is a cue only when it starts as one, or is joined to one, or opens with a quote or a bracket.
      const bool may_cue =
          plain ? cue_values_[value % cue_values_.size()]
                : !is_block_lead(begin) || (kinds & JOINED) || (block_[low_byte(bytes + begin)].kinds & CUE_INITIAL);
      const bool cue = may_cue && is_cue(line.substr(begin, end - begin), plain);
      part.words.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), value, cue});
      part.value += value;
      part.cue = part.cue || cue;
    };
    CompiledRules::Tally tally(rules_);
    // What a word's characters are, gathered as they go by: any of them a letter, all of them plain letters.
    std::uint32_t any = 0;
    std::uint32_t all = PLAIN;
    const auto word_end = [&](std::size_t begin, std::size_t end) {
      if (any & LETTER) keep_word(begin, end, tally.sum(), (any & JOINED) | (all & PLAIN));
      tally.clear();
      any = 0;
      all = PLAIN;
    };
    const auto peek = [&](std::size_t at) { return read_code_point(line, at); };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size;) {
      // Inside a word nearly every character is a two-byte one of the Arabic block (lead byte D8 to DB), and
      // between words stands a single space: both are read straight from the bytes.
      while (i + 1 < size && is_block_lead(i)) {
        const std::uint32_t low = low_byte(bytes + i);
        const BlockCharacter& b = block_[low];
        if (b.kinds & SLOW) {
          if (low == (STAR & 0xFF)) break;
          tally.add(0x0600 | low);
        } else {
          tally.add_fixed(b.value);
        }
        any |= b.kinds;
        all &= b.kinds;
        i += 2;
      }
      if (i + 1 < size && bytes[i] == ' ' && is_block_lead(i + 1)) {
        word_end(start, i);
        start = ++i;
        continue;
      }
      const std::size_t at = i;
      const char32_t c = i < size ? read_code_point(line, i) : (++i, U' ');
      const bool blank = is_blank(c);
      if (is_separator(c) || (blank && i < size && is_blank(peek(i)))) {
        word_end(start, at);
        while (i < size && (is_separator(peek(i)) || is_blank(peek(i)))) read_code_point(line, i);
        next_part();
        start = i;
      } else if (blank) {
        word_end(start, at);
        start = i;
      } else {
        tally.add(c);
        if (c > 0x7F && kept_as_letter(c)) any |= LETTER;
        if (c == NON_JOINER) any |= JOINED;
        all = 0;
      }
    }
    next_part();
  }

 private:
  static bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == U'\r';
  }

  // Where a line holding two hemistichs is usually split, besides a tab or a run of spaces.
  static bool is_separator(char32_t c) {
    return c == U'\t' || c == U'*' || c == 0x066D || c == U'/' || c == U'|' || c == 0x2016 || c == 0xFF0A;
  }

  // The code point at byte `i`, which moves past it: ASCII and the Arabic block read in place, since
  // a text of words is nearly all of them.
  static char32_t read_code_point(std::string_view line, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) return ++i, lead;
    if ((lead & 0xFC) == 0xD8) {
      const char32_t c = 0x0600 | ((static_cast<char32_t>(lead) & 0x03) << 6) | (line[i + 1] & 0x3F);
      i += 2;
      return c;
    }
    return next_valid_code_point(line, i);
  }

  static constexpr char32_t STAR = 0x066D;  // the Arabic star that parts hemistichs
  static constexpr char32_t NON_JOINER = 0x200C;
  // JOINED: a word that holds a non-joiner, and so may be a compound or a suffixed form of a cue.
  enum : std::uint32_t { LETTER = 1, PLAIN = 2, CUE_INITIAL = 4, SLOW = 8, JOINED = 16 };
  // A character of the Arabic block as these rules read it; SLOW ones need the tally's own reading or part
  // hemistichs.
  struct BlockCharacter {
    std::uint32_t value = 0;
    std::uint32_t kinds = 0;
  };
  // The character's offset in the block, from its two bytes.
  static std::uint32_t low_byte(const unsigned char* at) { return ((at[0] & 0x03u) << 6) | (at[1] & 0x3Fu); }

  const CompiledRules& rules_;
  std::array<BlockCharacter, 0x100> block_{};
  std::bitset<1024> cue_values_;  // by value modulo its size
};

}  // namespace velmora
