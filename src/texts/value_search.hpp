// The search of a text by value: every verse, hemistich and run of consecutive words whose value under a
// rule set is a number or lies in a range, from the words' values summed once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "texts/parsed_text.hpp"

namespace velmora {

// A text's words' values under one rule set, counted once. Four bytes a word: a value past what a search
// can ask for is kept as UNSEARCHABLE, which no sum that holds it can match either.
class WordValues {
 public:
  WordValues(const ParsedText& text, const CompiledRules& rules);

  std::uint32_t operator[](std::size_t word) const { return values_[word]; }
  std::size_t bytes() const { return values_.capacity() * sizeof(std::uint32_t); }

  static constexpr std::uint32_t UNSEARCHABLE = 0xFFFFFFFF;

 private:
  std::vector<std::uint32_t> values_;
};

// What a search lists: single words, runs of words with whole verses and hemistichs, or these alone.
enum class SearchUnit : std::uint8_t { word, run, verse };
inline constexpr std::array<std::string_view, 3> SEARCH_UNIT_KEYS = {"word", "run", "verse"};  // by value

inline constexpr std::uint32_t TEXT_SEARCH_DEFAULT_MAX_WORDS = 4;
inline constexpr std::uint32_t TEXT_SEARCH_MAX_WORDS = 12;

// The largest value a search asks for.
inline constexpr std::uint64_t TEXT_SEARCH_MAX_VALUE = WordValues::UNSEARCHABLE - 1;

struct ValueQuery {
  std::uint64_t from = 0;  // a single value is the range [value, value], up to TEXT_SEARCH_MAX_VALUE
  std::uint64_t to = 0;
  SearchUnit unit = SearchUnit::run;
  std::uint32_t max_words = TEXT_SEARCH_DEFAULT_MAX_WORDS;
  std::size_t offset = 0;
  std::size_t limit = 50;
};

enum class ValueHitKind : std::uint8_t { verse, hemistich, words };
inline constexpr std::array<std::string_view, 3> VALUE_HIT_KIND_KEYS = {"verse", "hemistich", "words"};

struct ValueHit {
  std::uint32_t verse;
  std::uint32_t part;   // the hemistich's part; the verse's first for a whole verse
  std::uint32_t first;  // words [first, end)
  std::uint32_t end;
  std::uint64_t value;
  ValueHitKind kind;
};

struct ValueHits {
  std::size_t total = 0;       // every hit
  std::vector<ValueHit> page;  // those from `offset`, at most `limit`
};

// In the text's order; within a verse the whole verse first, then its hemistichs (of a verse of two or
// more), then the runs by their first word and length. A run that is a whole verse or hemistich is listed
// as that, once. Runs never cross a hemistich, so never a verse.
ValueHits find_values(const ParsedText& text, const WordValues& values, const ValueQuery& query);

// One hit as the answer lists it: {ref, at, kind, text, verse, begin, end, value}. `text` is the words as
// written, `verse` the verse around them; `begin` and `end` are where `text` lies in `verse`, counted in
// UTF-16 code units as the page's strings are.
nlohmann::json hit_json(const ParsedText& text, const ValueHit& hit);

}  // namespace velmora
