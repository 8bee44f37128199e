// What the search tests share: the hits of an answer as plain values, and generated poems.
#pragma once

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chronogram/cue_words.hpp"

namespace velmora::test {

using nlohmann::json;

// Where a hit's cue word stands, {line, part}; {0, 0} for none.
using Place = std::pair<std::size_t, std::size_t>;

inline Place cue_at(const json& hit) {
  if (!hit.contains("cueAt")) return {0, 0};
  return {hit.at("cueAt").at("line"), hit.at("cueAt").at("part")};
}

// A hit as listed; `rank` is 0, `cue_word` empty and `cue_at` {0, 0} where the answer has none.
struct Found {
  std::size_t line, part;
  std::string kind, text;
  std::uint64_t value;
  bool cue;
  int rank = 0;
  std::string cue_word = {};
  Place cue_at = {0, 0};
  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& f) {
    out << f.line << '/' << f.part << ' ' << f.kind << " «" << f.text << "» " << f.value << (f.cue ? " cue" : "")
        << " rank " << f.rank;
    if (!f.cue_word.empty()) out << " after " << f.cue_word << " at " << f.cue_at.first << '/' << f.cue_at.second;
    return out;
  }
};

inline std::vector<Found> found(const json& answer) {
  std::vector<Found> out;
  for (const json& hit : answer.at("hits"))
    out.push_back({hit.at("line"), hit.at("part"), hit.at("kind"), hit.at("text"), hit.at("value"), hit.at("cue"),
                   hit.value("rank", 0), hit.value("cueWord", ""), cue_at(hit)});
  return out;
}

using Words = std::vector<std::string>;

struct Poem {
  std::string text;
  std::vector<std::vector<Words>> lines;  // each line's hemistichs
};

inline std::string joined(Words::const_iterator begin, Words::const_iterator end) {
  std::string text;
  for (auto word = begin; word != end; ++word) text += (word == begin ? "" : " ") + *word;
  return text;
}

inline bool is_table_cue(const std::string& word) {
  return std::find(CUE_WORDS.begin(), CUE_WORDS.end(), word) != CUE_WORDS.end();
}

// Lines of one to three hemistichs parted as poems are typed, of plain words, words only the normaliser reads
// (a mark, a joiner, a Persian letter) and `cue`; now and then a blank line.
inline Poem generated_poem(std::mt19937& rng, const std::string& cue) {
  static const Words VOCABULARY = {"باد", "خاک", "دل", "یار", "جان", "شب", "روز", "مصلی", "گل", "می‌رود", "خاکِ"};
  static const Words SEPARATORS = {"\t", " * ", "   ", " / "};
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  Poem poem;
  const std::size_t lines = 1 + below(12);
  for (std::size_t l = 0; l < lines; ++l) {
    std::vector<Words>& line = poem.lines.emplace_back();
    if (below(8) > 0) {
      line.resize(1 + below(3));
      for (Words& hemistich : line) {
        hemistich.resize(1 + below(7));
        for (std::string& word : hemistich) word = below(5) == 0 ? cue : VOCABULARY[below(VOCABULARY.size())];
      }
    }
    if (l > 0) poem.text += '\n';
    for (std::size_t h = 0; h < line.size(); ++h)
      poem.text += (h ? SEPARATORS[below(SEPARATORS.size())] : "") + joined(line[h].begin(), line[h].end());
  }
  return poem;
}

// Every cue word of the table, in turn, in poems of its own.
template <typename Check>
void for_generated_poems(Check&& check) {
  std::mt19937 rng(20270103);
  for (std::size_t n = 0; n < CUE_WORDS.size() * 6; ++n) {
    const std::string cue(CUE_WORDS[n % CUE_WORDS.size()]);
    const Poem poem = generated_poem(rng, cue);
    SCOPED_TRACE(poem.text);
    check(poem, rng);
  }
}

}  // namespace velmora::test
