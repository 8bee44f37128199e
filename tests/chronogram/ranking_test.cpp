// The order of the hits found for a year: what a reader looks at first comes first, each hit names the cue
// word it follows, and the hits listed are the best ones wherever they stand in the text.
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/rule_set.hpp"
#include "chronogram/find.hpp"
#include "chronogram/poems_for_tests.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;
using namespace test;

json searched(const std::string& text, std::int64_t year, std::uint32_t max_words = CHRONOGRAM_DEFAULT_MAX_WORDS,
              std::size_t pieces = 1) {
  ChronogramSearch search;
  search.year = year;
  search.max_words = max_words;
  const Result<json> answer = chronogram_find(text, search, default_compiled_rules(), pieces);
  EXPECT_TRUE(answer.ok()) << answer.error();
  return answer.ok() ? answer.value() : json::object();
}

// «خاک مصلی» (791) stands in several lines; only one of them follows its cue, and it is the one listed first,
// though the text holds a decoy before it.
TEST(ChronogramRanking, TheHemistichAfterItsCueComesBeforeTheDecoys) {
  const std::string poem =
      "ز خاک مصلی گذشتیم و رفتیم\tبه باغ و به بستان نشستیم شاد\n"
      "چو منزل ساخت در آن خاک پاکی\tبجو تاریخش از خاک مصلی\n"
      "\n"
      "سحر خاک مصلی به یاد آمد\tنسیم از کوه با شادی وزید\n";
  const std::vector<Found> hits = found(searched(poem, 791));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], (Found{2, 2, "words", "خاک مصلی", 791, true, 4, "تاریخش", {2, 2}}));
  EXPECT_EQ(hits[1], (Found{1, 1, "words", "خاک مصلی", 791, false, 5}));
  EXPECT_EQ(hits[2], (Found{4, 1, "words", "خاک مصلی", 791, false, 5}));  // a blank line ends the cue
}

// باد is 7, دل 34, تاریخ 1211: each text holds one hit of 14 of the kind named.
TEST(ChronogramRanking, EachKindOfHitHasItsRank) {
  struct Case {
    std::string text;
    Found hit;
  };
  const std::vector<Case> cases = {
      {"تاریخ\nباد باد", {2, 1, "hemistich", "باد باد", 14, true, 1, "تاریخ", {1, 1}}},
      {"تاریخ * باد باد", {1, 2, "hemistich", "باد باد", 14, true, 1, "تاریخ", {1, 1}}},
      {"دل تاریخ دل\tدل\nباد باد", {2, 1, "hemistich", "باد باد", 14, true, 1, "تاریخ", {1, 1}}},
      {"باد باد", {1, 1, "hemistich", "باد باد", 14, false, 2}},
      {"تاریخ\n\nباد باد", {3, 1, "hemistich", "باد باد", 14, false, 2}},
      {"تاریخ\nدل\nباد باد", {3, 1, "hemistich", "باد باد", 14, false, 2}},
      {"باد * باد", {1, 0, "line", "باد * باد", 14, false, 3}},
      {"تاریخ\nباد * باد", {2, 0, "line", "باد * باد", 14, true, 3, "تاریخ", {1, 1}}},
      {"تاریخ باد باد", {1, 1, "words", "باد باد", 14, true, 4, "تاریخ", {1, 1}}},
      {"تاریخ دل باد باد", {1, 1, "words", "باد باد", 14, true, 4, "تاریخ", {1, 1}}},
      {"تاریخ\nدل باد باد", {2, 1, "words", "باد باد", 14, true, 4, "تاریخ", {1, 1}}},
      {"سال * تاریخ\tدل باد باد", {1, 3, "words", "باد باد", 14, true, 4, "تاریخ", {1, 2}}},
      {"دل باد باد", {1, 1, "words", "باد باد", 14, false, 5}},
      {"دل باد باد تاریخ", {1, 1, "words", "باد باد", 14, false, 5}},
      {"تاریخ\n\nدل باد باد", {3, 1, "words", "باد باد", 14, false, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(found(searched(c.text, 14, 2)), std::vector<Found>{c.hit});
  }
}

// A hit of every rank, in the text's reverse order of rank (blank lines keep each from the cue before), and then a thousand other hits before the best
// one: the best are listed, whatever piece of the text holds them, and the others are still counted.
TEST(ChronogramRanking, TheBestHitsAreListedWhereverTheyStand) {
  const std::string ranks = "دل باد باد\n\nتاریخ باد باد\n\nباد * باد\nباد باد\nتاریخ * باد باد\n";
  const std::vector<Found> want = {
      {7, 2, "hemistich", "باد باد", 14, true, 1, "تاریخ", {7, 1}},
      {6, 1, "hemistich", "باد باد", 14, false, 2},
      {5, 0, "line", "باد * باد", 14, false, 3},
      {3, 1, "words", "باد باد", 14, true, 4, "تاریخ", {3, 1}},
      {1, 1, "words", "باد باد", 14, false, 5},
  };
  EXPECT_EQ(found(searched(ranks, 14, 2)), want);

  std::string crowded;
  for (int line = 0; line < 1200; ++line) crowded += "دل باد باد\n";
  crowded += "\n" + ranks;
  for (std::size_t pieces : {1, 2, 5, 12}) {
    SCOPED_TRACE(pieces);
    const json answer = searched(crowded, 14, 2, pieces);
    EXPECT_EQ(answer.at("total"), 1200u + want.size());
    const std::vector<Found> hits = found(answer);
    ASSERT_EQ(hits.size(), CHRONOGRAM_HIT_LIMIT);
    for (std::size_t k = 0; k < 4; ++k) {
      Found moved = want[k];
      moved.line += 1201;
      if (moved.cue) moved.cue_at.first += 1201;
      EXPECT_EQ(hits[k], moved) << k;
    }
    EXPECT_EQ(hits[4], (Found{1, 1, "words", "باد باد", 14, false, 5}));
    EXPECT_EQ(hits.back().line, CHRONOGRAM_HIT_LIMIT - 4);
  }
}

// ── a model of the ranked hits over generated poems ──

struct ModelCue {
  std::string word;
  Place at;
};

// Every hit of `year` in the poem, found from its words rather than its bytes, in the order of the answer:
// by rank, then as the text runs.
std::vector<Found> model_hits(const Poem& poem, const std::string& cue, std::uint64_t year, std::size_t max_words,
                              const CompiledRules& rules) {
  std::vector<std::string> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = poem.text.find('\n', at);
    lines.push_back(poem.text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  std::vector<Found> hits;
  const auto hit = [&](std::size_t line, std::size_t part, std::string kind, std::string text, std::uint64_t value,
                       int rank, const std::optional<ModelCue>& after) {
    hits.push_back({line, part, std::move(kind), std::move(text), value, after.has_value(), rank,
                    after ? std::string(without_punctuation(after->word)) : std::string(),
                    after ? after->at : Place{0, 0}});
  };
  std::optional<ModelCue> previous_line;
  for (std::size_t l = 0; l < poem.lines.size(); ++l) {
    std::optional<ModelCue> this_line;
    const auto before = [&] { return this_line ? this_line : previous_line; };
    std::uint64_t line_value = 0;
    for (std::size_t h = 0; h < poem.lines[l].size(); ++h) {
      const Words& words = poem.lines[l][h];
      std::vector<std::uint64_t> values;
      for (const std::string& word : words) values.push_back(rules.total(decode_utf8(word)));
      std::uint64_t value = 0;
      for (std::uint64_t v : values) value += v;
      line_value += value;
      if (value == year)
        hit(l + 1, h + 1, "hemistich", joined(words.begin(), words.end()), value, before() ? 1 : 2, before());
      const std::size_t longest = std::min(max_words, words.size() - 1);
      for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint64_t run = 0;
        for (std::size_t j = i; j < std::min(words.size(), i + longest); ++j) {
          run += values[j];
          if (run == year)
            hit(l + 1, h + 1, "words", joined(words.begin() + i, words.begin() + j + 1), run, before() ? 4 : 5,
                before());
        }
        if (words[i] == cue) this_line = ModelCue{words[i], {l + 1, h + 1}};
      }
    }
    if (poem.lines[l].size() > 1 && line_value == year) hit(l + 1, 0, "line", lines[l], line_value, 3, previous_line);
    previous_line = this_line;
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Found& a, const Found& b) { return a.rank < b.rank; });
  if (hits.size() > CHRONOGRAM_HIT_LIMIT) hits.resize(CHRONOGRAM_HIT_LIMIT);
  return hits;
}

// The cue words as poems write them, each in poems of its own, searched for the value of one of their
// hemistichs or of a run in one, in one piece or several.
TEST(ChronogramRankingProperties, TheHitsAreTheModelsInRankThenTextOrder) {
  const std::vector<std::string> spellings = {"تاریخ", "«تاریخ»", "(سال)", "تاریخ‌اش", "ماده‌تاریخ",
                                              "هاتفی،"};
  const CompiledRules& rules = default_compiled_rules();
  std::mt19937 rng(20270104);
  for (std::size_t n = 0; n < spellings.size() * 25; ++n) {
    const std::string& cue = spellings[n % spellings.size()];
    const Poem poem = generated_poem(rng, cue);
    std::vector<const Words*> hemistichs;
    for (const auto& line : poem.lines)
      for (const Words& hemistich : line) hemistichs.push_back(&hemistich);
    if (hemistichs.empty()) continue;
    const Words& chosen = *hemistichs[rng() % hemistichs.size()];
    const std::size_t first = rng() % chosen.size();
    const std::size_t last = n % 2 ? chosen.size() : first + 1 + rng() % (chosen.size() - first);
    const auto year =
        static_cast<std::int64_t>(rules.total(decode_utf8(joined(chosen.begin() + first, chosen.begin() + last))));
    const auto max_words = static_cast<std::uint32_t>(1 + rng() % CHRONOGRAM_MAX_WORDS);
    SCOPED_TRACE(poem.text + "\nyear " + std::to_string(year) + ", words " + std::to_string(max_words));
    const std::vector<Found> want = model_hits(poem, cue, static_cast<std::uint64_t>(year), max_words, rules);
    EXPECT_EQ(found(searched(poem.text, year, max_words)), want);
    EXPECT_EQ(found(searched(poem.text, year, max_words, 2 + rng() % 7)), want);
  }
}

}  // namespace
}  // namespace velmora
