// The search of a text: a poem searched for a year and for plausible years, texts read in pieces, every rule
// set, and properties of the hits over generated poems.
#include "chronogram/find.hpp"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/rule_set.hpp"
#include "chronogram/cue_words.hpp"
#include "chronogram/poems_for_tests.hpp"
#include "chronogram/year_range.hpp"
#include "support/utf8.hpp"
#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using nlohmann::json;
using namespace test;

// The poem: «خاک مصلی» closes the fourth line after the cue «تاریخش»; the fifth splits the same two words
// across its hemistichs and the sixth writes مصلا (782), and neither may count.
TEST(ChronogramFind, AYearFindsTheHemistichRunAndNotTheDecoys) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  ChronogramSearch search;
  search.year = 791;
  const json answer = chronogram_find(poem, search, default_compiled_rules()).value();
  EXPECT_EQ(answer.at("lines"), 7u);
  EXPECT_EQ(answer.at("mode"), "year");
  EXPECT_EQ(found(answer), (std::vector<Found>{{4, 2, "words", "خاک مصلی", 791, true, 4, "تاریخش", {4, 2}}}));
  EXPECT_EQ(answer.at("hits").at(0).at("years").at("gregorian"), json({1388, 1389}));
  EXPECT_EQ(answer.at("hits").at(0).at("years").at("solar"), json({767, 768}));

  search.year = 782;
  EXPECT_EQ(found(chronogram_find(poem, search, default_compiled_rules()).value()),
            (std::vector<Found>{{6, 1, "words", "خاک مصلا", 782, false, 5}}));
}

TEST(ChronogramFind, WithoutAYearCueHitsComeFirst) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  const json answer = chronogram_find(poem, ChronogramSearch{}, default_compiled_rules()).value();
  EXPECT_EQ(answer.at("mode"), "range");
  const std::vector<Found> want = {
      {4, 2, "afterCue", "خاک مصلی", 791, true, 0, "تاریخش", {4, 2}},
      {4, 2, "afterCue", "از خاک مصلی", 799, true, 0, "تاریخش", {4, 2}},
      {1, 1, "hemistich", "دلم در کوی یار آرام دارد", 976, false},
      {1, 2, "hemistich", "نگاهش باده در جام دارد", 845, false},
      {3, 2, "hemistich", "که شمعی بود در شب‌های دنیا", 1044, false},
      {6, 1, "hemistich", "به خاک مصلا رسیدیم با یار", 1327, false},
      {7, 1, "hemistich", "کسی کز ره وفا نام نیک برد", 786, false},
      {7, 2, "hemistich", "نمیرد هرگز و جاوید ماند", 661, false},
  };
  EXPECT_EQ(found(answer), want);
  EXPECT_EQ(answer.at("total"), want.size());

  ChronogramSearch narrow;
  narrow.from = 790;
  narrow.to = 800;
  EXPECT_EQ(chronogram_find(poem, narrow, default_compiled_rules()).value().at("total"), 2u);
}

// The hemistich among a hundred lines, written with marks and a joiner that must come back as written.
TEST(ChronogramFind, AHundredLinesAndTheWordsAsWritten) {
  std::string text;
  for (int line = 1; line <= 100; ++line) text += line == 57 ? "بجو تاریخش از خاکِ مُصلّی\r\n" : "باد باد باد   باد باد\n";
  ChronogramSearch search;
  search.year = 791;
  const json answer = chronogram_find(text, search, default_compiled_rules()).value();
  EXPECT_EQ(answer.at("lines"), 100u);
  EXPECT_EQ(found(answer), (std::vector<Found>{{57, 1, "words", "خاکِ مُصلّی", 791, true, 4, "تاریخش", {57, 1}}}));
}

// A file saved with Windows or old Macintosh line ends has the same lines as one with line feeds.
TEST(ChronogramFind, EveryKindOfLineEndPartsTheSameLines) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  ChronogramSearch search;
  search.year = 791;
  const json plain = chronogram_find(poem, search, default_compiled_rules(), 1).value();
  for (const std::string line_end : {"\r\n", "\r"}) {
    std::string text;
    for (char c : poem) text += c == '\n' ? line_end : std::string(1, c);
    for (std::size_t pieces : {1, 3}) {
      const json answer = chronogram_find(text, search, default_compiled_rules(), pieces).value();
      EXPECT_EQ(answer.at("lines"), plain.at("lines")) << pieces;
      EXPECT_EQ(found(answer), found(plain)) << pieces;
    }
  }
}

TEST(ChronogramFind, LinesWithSeveralHemistichsAndLongRuns) {
  ChronogramSearch search;
  search.year = 14;  // باد = 7
  search.max_words = 2;
  const json answer = chronogram_find("باد * باد\nباد باد باد", search, default_compiled_rules()).value();
  EXPECT_EQ(found(answer), (std::vector<Found>{{1, 0, "line", "باد * باد", 14, false, 3},
                                               {2, 1, "words", "باد باد", 14, false, 5},
                                               {2, 1, "words", "باد باد", 14, false, 5}}));
}

// A long text is read in pieces at once; the answer must not show where they were cut: every line ends in
// a cue hemistich (the next line's first follows a cue even across blank lines and a cut), and the hits run
// past the listed thousand.
TEST(ChronogramFind, ATextReadInPiecesAnswersAsInOne) {
  std::string cued;
  for (int line = 0; line < 300; ++line) cued += line % 3 ? "دلم در کوی یار آرام دارد\tبجو تاریخش از خاک مصلی\n" : "\n";
  std::string many;
  for (int line = 0; line < 1500; ++line) many += "باد باد باد\n";
  ChronogramSearch in_range;
  ChronogramSearch year;
  year.year = 14;
  year.max_words = 2;
  const struct {
    const std::string& text;
    const ChronogramSearch& search;
  } cases[] = {{cued, in_range}, {many, year}};
  for (const auto& c : cases) {
    const json whole = chronogram_find(c.text, c.search, default_compiled_rules(), 1).value();
    ASSERT_EQ(whole.at("hits").size(), c.search.year ? 1000u : 600u);
    for (std::size_t pieces = 2; pieces <= 12; ++pieces)
      EXPECT_EQ(chronogram_find(c.text, c.search, default_compiled_rules(), pieces).value(), whole)
          << pieces << " pieces";
  }
  // A byte that is not UTF-8 refuses the whole text, whichever piece holds it.
  for (const std::string& broken : {"باد \xff\n" + many, many + "باد \xff\n"})
    for (std::size_t pieces = 1; pieces <= 12; ++pieces)
      EXPECT_EQ(chronogram_find(broken, year, default_compiled_rules(), pieces).code(), ErrorCode::invalid_input)
          << pieces;
}

// The search reads a text's bytes its own way; every rule set must still count a hemistich as a phrase of
// the same letters counts, and know its cue words. The lines hold the letters those sets disagree on, marks,
// a doubling shadda, joiners, digits and Latin letters.
TEST(ChronogramFind, EveryRuleSetCountsAHemistichAsAPhrase) {
  const std::string text =
      "محمّد رسولُ الله\n"
      "سفینهٔ نوح و مدینة العلم\n"
      "آب و آیینه ء ؤ ئ\n"
      "پیچ و ژاله گل\n"
      "رحمٰن ٹوپی the 1403 سال\n"
      "می‌خواهم ﷲ ﻷ\n";
  RuleSet own = default_rules();
  own.name = "آزمون";
  own.preset.clear();
  own.options = {TaMarbuta::as_te, LoneHamza::zero,     AlefMadda::two_alefs, HamzaSeats::as_hamza,
                 Shadda::twice,    DaggerAlef::as_alef, PersianLetters::zero};
  own.extra[0x0679] = {0, 77};  // ٹ
  std::vector<RuleSet> sets = {default_rules(), *preset_rules("maghribi"), *preset_rules("urdu"), own};
  ChronogramSearch every;
  every.from = 1;
  every.to = CHRONOGRAM_MAX_YEAR;
  for (const RuleSet& rules : sets) {
    const CompiledRules compiled(rules);
    const json answer = chronogram_find(text, every, compiled).value();
    std::size_t hemistichs = 0;
    for (const json& hit : answer.at("hits")) {
      if (hit.at("kind") != "hemistich") continue;
      ++hemistichs;
      const std::string written = hit.at("text");
      EXPECT_EQ(hit.at("value"), compiled.total(decode_utf8(written))) << rules.stamp() << ": " << written;
      EXPECT_EQ(hit.at("cue"), hit.at("line") == 6) << rules.stamp() << ": " << written;  // after «سال»
    }
    EXPECT_EQ(hemistichs, 6u) << rules.stamp();
  }
}

TEST(ChronogramFind, RefusesBadTextsAndRanges) {
  struct Case {
    std::string text;
    ChronogramSearch search;
    std::string says;
  };
  ChronogramSearch reversed;
  reversed.from = 900;
  reversed.to = 800;
  ChronogramSearch too_long;
  too_long.max_words = 13;
  ChronogramSearch huge;
  huge.year = 123456;
  const std::vector<Case> cases = {
      {"", {}, "واژه‌ای"},
      {" \n\t\n", {}, "واژه‌ای"},
      {"12 34\n!", {}, "واژه‌ای"},
      {"خاک \xff\xfe مصلی", {}, "UTF-8"},
      {std::string("خاک") + "\xd8", {}, "UTF-8"},
      {"خاک مصلی", reversed, "بزرگ‌تر"},
      {"خاک مصلی", too_long, "۱۲"},
      {"خاک مصلی", huge, "۱۲۳۴۵۶"},
  };
  for (const Case& c : cases) {
    const Result<json> answer = chronogram_find(c.text, c.search, default_compiled_rules());
    ASSERT_FALSE(answer.ok()) << c.says;
    EXPECT_EQ(answer.code(), ErrorCode::invalid_input);
    EXPECT_NE(answer.error().find(c.says), std::string::npos) << answer.error();
  }
}

// ── properties over generated poems ──

const Words& hemistich_of(const Poem& poem, const json& hit) {
  return poem.lines.at(hit.at("line").get<std::size_t>() - 1).at(hit.at("part").get<std::size_t>() - 1);
}

// Searched for the value of one of its hemistichs, a poem's runs of words are shorter than their hemistich:
// the hemistich itself is its own hit.
TEST(ChronogramFindProperties, ARunIsShorterThanItsHemistich) {
  const CompiledRules rules(default_rules());
  for_generated_poems([&](const Poem& poem, std::mt19937& rng) {
    std::vector<const Words*> hemistichs;
    for (const auto& line : poem.lines)
      for (const Words& hemistich : line) hemistichs.push_back(&hemistich);
    if (hemistichs.empty()) return;
    const Words& chosen = *hemistichs[rng() % hemistichs.size()];
    ChronogramSearch search;
    search.year = static_cast<std::int64_t>(rules.total(decode_utf8(joined(chosen.begin(), chosen.end()))));
    search.max_words = 1 + rng() % CHRONOGRAM_MAX_WORDS;
    const json answer = chronogram_find(poem.text, search, default_compiled_rules()).value();
    for (const json& hit : answer.at("hits")) {
      if (hit.at("kind") != "words") continue;
      const Words& hemistich = hemistich_of(poem, hit);
      const std::string text = hit.at("text");
      EXPECT_NE(text, joined(hemistich.begin(), hemistich.end())) << hit.dump();
      const auto words = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
      EXPECT_LE(words, std::min<std::size_t>(search.max_words, hemistich.size() - 1)) << hit.dump();
    }
  });
}

// With every year in range, each hemistich that holds a cue yields each run that follows its first cue word
// and ends the hemistich, and nothing else: never the cue word itself.
TEST(ChronogramFindProperties, AfterACueComeTheRunsThatFollowIt) {
  ChronogramSearch every;
  every.from = 1;
  every.to = CHRONOGRAM_MAX_YEAR;
  for_generated_poems([&](const Poem& poem, std::mt19937&) {
    const json answer = chronogram_find(poem.text, every, default_compiled_rules()).value();
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> after_cue;
    for (const json& hit : answer.at("hits"))
      if (hit.at("kind") == "afterCue") after_cue[{hit.at("line"), hit.at("part")}].push_back(hit.at("text"));

    for (std::size_t l = 0; l < poem.lines.size(); ++l) {
      for (std::size_t h = 0; h < poem.lines[l].size(); ++h) {
        const Words& words = poem.lines[l][h];
        const auto first_cue = std::find_if(words.begin(), words.end(), is_table_cue);
        std::vector<std::string> want;
        if (first_cue != words.end())
          for (auto from = words.end() - 1; from > first_cue; --from) want.push_back(joined(from, words.end()));
        EXPECT_EQ(after_cue[std::make_pair(l + 1, h + 1)], want) << "line " << l + 1 << " hemistich " << h + 1;
      }
    }
  });
}

// However many pieces a text is read in, the answer is the one of a single piece.
TEST(ChronogramFindProperties, HitsDoNotDependOnThePieceCount) {
  for_generated_poems([&](const Poem& poem, std::mt19937& rng) {
    ChronogramSearch year;
    year.year = 7 + rng() % 2000;
    year.max_words = 1 + rng() % CHRONOGRAM_MAX_WORDS;
    ChronogramSearch range;
    range.from = 1 + rng() % 1000;
    range.to = range.from + rng() % 3000;
    for (const ChronogramSearch& search : {year, range}) {
      const json whole = chronogram_find(poem.text, search, default_compiled_rules(), 1).value();
      for (std::size_t pieces = 2; pieces <= 8; ++pieces)
        EXPECT_EQ(chronogram_find(poem.text, search, default_compiled_rules(), pieces).value(), whole) << pieces;
    }
  });
}

}  // namespace
}  // namespace velmora
