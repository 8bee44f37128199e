// A text to search by value, read once: a Quran in the "sura|verse|text" line form, a text of lines, or
// poems parted by blank or heading lines; its words, hemistichs and verses, and the references to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.hpp"

namespace velmora {

enum class TextKind : std::uint8_t { quran, lines, poems };
inline constexpr std::array<std::string_view, 3> TEXT_KIND_KEYS = {"quran", "lines", "poems"};  // by value

// A word's bytes in the text's body.
struct WordSpan {
  std::uint32_t begin;
  std::uint32_t end;
};

// What a reference names and a run of words never crosses: a verse of the Quran, a line of a text of lines,
// a couplet of a poem.
struct Verse {
  std::uint32_t first_line;  // of the file, from 1
  std::uint32_t last_line;   // the second line of a couplet written on two
  std::uint32_t group;       // its sura or poem, from 1; 0 in a text of lines
  std::uint32_t number;      // its verse in the sura, its couplet in the poem, or its line
  std::uint32_t first_part;  // its hemistichs are parts first_part up to the next verse's
};

struct ParsedText {
  TextKind kind = TextKind::lines;
  // The text as it is searched, one line for each line of the file, with line feeds only: a Quran's line
  // without its "sura|verse|", a comment line empty. Hits are numbered by its lines.
  std::string body;
  std::vector<std::uint32_t> line_starts;  // by line from 1 at 0, then one past the body's end
  // Each hemistich's first word, counting the verses' words in order, then the number of words. Where a word
  // lies is found again when a hit is shown (verse_words), so a text holds no table of its words.
  std::vector<std::uint32_t> part_words;
  std::vector<Verse> verses;          // in the file's order
  std::vector<std::string> headings;  // by poem from 1 at 0: its heading line, empty when it has none

  std::size_t line_count() const { return line_starts.size() - 1; }
  std::string_view line(std::size_t number) const;
  std::size_t parts_of(std::size_t verse) const;
  // The lines of the verse as written; a couplet on two lines holds its line feed.
  std::string_view verse_text(std::size_t verse) const;
  std::size_t word_count() const { return part_words.back(); }
  // The verse's words, where they lie in the body.
  std::vector<WordSpan> verse_words(std::size_t verse) const;
  // The verse a line of the file belongs to.
  std::optional<std::size_t> verse_at_line(std::size_t line) const;
};

// A text of UTF-8 as the user's file holds it. The Quran's form: every line that is neither blank nor a
// comment (starting with "#") reads "sura|verse|text", the sura from 1 to 114. Refused (invalid_input) when
// no verse holds a word.
Result<ParsedText> parse_text(std::string_view utf8);

// How a caller names a verse: "2:255" (sura:verse), "12:3" (poem:couplet) or "17" (line), in the digits of
// any of the three scripts.
std::string reference_of(const ParsedText& text, std::size_t verse);
std::optional<std::size_t> find_reference(const ParsedText& text, std::string_view reference);

// {line, sura, verse, suraName} | {line, poem, couplet, heading?} | {line}, with the hemistich (from 1) when
// the place lies inside one of a verse of two or more; `line` is the hemistich's own, else the verse's first.
nlohmann::json place_of(const ParsedText& text, std::size_t verse, std::optional<std::size_t> hemistich = {});

}  // namespace velmora
