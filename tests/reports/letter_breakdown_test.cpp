// The summary data: every occurrence of every letter, per-system values, and totals that agree with them.
#include "reports/letter_breakdown.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/numeral_systems.hpp"

namespace velmora {
namespace {

std::vector<std::string> letters_of(const nlohmann::json& breakdown) {
  std::vector<std::string> letters;
  for (const auto& row : breakdown.at("letters")) letters.push_back(row.at("letter").get<std::string>());
  return letters;
}

std::uint32_t total_of(const nlohmann::json& breakdown, const std::string& key) {
  for (const auto& system : breakdown.at("systems"))
    if (system.at("key") == key) return system.at("total").get<std::uint32_t>();
  ADD_FAILURE() << "no system " << key;
  return 0;
}

TEST(LetterBreakdown, MuhammadListsEveryOccurrenceInOrder) {
  const nlohmann::json b = letter_breakdown("محمد");
  EXPECT_EQ(b.at("normalized"), "محمد");
  EXPECT_EQ(letters_of(b), (std::vector<std::string>{"م", "ح", "م", "د"}));
  const std::vector<std::uint32_t> kabir = {40, 8, 40, 4};
  for (std::size_t i = 0; i < kabir.size(); ++i) EXPECT_EQ(b["letters"][i]["values"]["kabir"], kabir[i]) << i;
  EXPECT_EQ(total_of(b, "kabir"), 92u);
  EXPECT_EQ(total_of(b, "vazi"), 13u + 8 + 13 + 4);
}

TEST(LetterBreakdown, BasmalaIs786AfterNormalising) {
  // Marks, the superscript alef and the spaces go; the letters of the four words run together.
  const nlohmann::json b = letter_breakdown("بِسْمِ اللّٰهِ الرَّحْمٰنِ الرَّحِیمِ");
  EXPECT_EQ(b.at("normalized"), "بسماللهالرحمنالرحیم");
  EXPECT_EQ(b.at("letters").size(), 19u);
  EXPECT_EQ(total_of(b, "kabir"), 786u);
}

TEST(LetterBreakdown, SystemsFollowTheNumeralSystemTableAndTotalsAddUp) {
  const nlohmann::json b = letter_breakdown("غ پدر");
  ASSERT_EQ(b.at("systems").size(), ALL_SYSTEMS.size());
  for (std::size_t i = 0; i < ALL_SYSTEMS.size(); ++i) {
    const auto& system = b["systems"][i];
    EXPECT_EQ(system.at("key"), std::string(system_key(ALL_SYSTEMS[i])));
    EXPECT_EQ(system.at("name"), std::string(system_display_name(ALL_SYSTEMS[i])));
    std::uint32_t sum = 0;
    for (const auto& row : b.at("letters"))
      sum += row.at("values").at(system.at("key").get<std::string>()).get<std::uint32_t>();
    EXPECT_EQ(system.at("total"), sum) << system.at("key");
  }
  // غ is worth 1000 / 28 / 19 / 28 / 4 / 26; پ counts as ب but is shown as typed.
  const nlohmann::json& ghain = b["letters"][0]["values"];
  const std::pair<const char*, int> expected[] = {{"kabir", 1000}, {"vazi", 28},  {"abtath", 19},
                                                  {"ahtam", 28},   {"ayqagh", 4}, {"avilmana", 26}};
  for (const auto& [key, value] : expected) EXPECT_EQ(ghain.at(key), value) << key;
  EXPECT_EQ(b["letters"][1]["letter"], "پ");
  EXPECT_EQ(total_of(b, "kabir"), 1000u + 206);
}

// Only the kabir total is written in letters, so the summary needs no second call for it.
TEST(LetterBreakdown, KabirTotalComesWrittenInLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"محمد", "صب"}, {"بِسْمِ اللّٰهِ الرَّحْمٰنِ الرَّحِیمِ", "ذفو"}, {"غ پدر", "غرو"}, {"", "—"}, {"3135", "—"}};
  for (const auto& [input, letters] : cases) {
    const nlohmann::json b = letter_breakdown(input);
    for (const auto& system : b.at("systems")) {
      if (system.at("key") == "kabir") {
        EXPECT_EQ(system.value("letters", "<missing>"), letters) << input;
      } else {
        EXPECT_FALSE(system.contains("letters")) << input << " " << system.at("key");
      }
    }
  }
}

TEST(LetterBreakdown, TextWithoutLettersHasNoRowsAndZeroTotals) {
  for (const char* input : {"", "   ", "۳۱۳۵", "3135", "؟!"}) {
    const nlohmann::json b = letter_breakdown(input);
    EXPECT_EQ(b.at("normalized"), "") << input;
    EXPECT_TRUE(b.at("letters").empty()) << input;
    for (const auto& system : b.at("systems")) EXPECT_EQ(system.at("total"), 0) << input;
  }
}

// A long text is summed by distinct letters: the answer stays small whatever the length, the list of
// occurrences stops at its limit, and the counts and totals stay exact.
TEST(LetterBreakdown, LongTextIsCountedPerDistinctLetter) {
  struct Case {
    std::size_t repeats;
    bool complete;
  };
  for (const Case& c : {Case{1, true}, Case{LETTER_BREAKDOWN_LIST_LIMIT / 4, true},
                        Case{LETTER_BREAKDOWN_LIST_LIMIT / 4 + 1, false}, Case{200000, false}}) {
    SCOPED_TRACE(c.repeats);
    std::string input;
    for (std::size_t i = 0; i < c.repeats; ++i) input += "محمد";
    const nlohmann::json b = letter_breakdown(input);
    EXPECT_EQ(b.at("letter_count"), 4 * c.repeats);
    EXPECT_EQ(b.at("letters").size(), std::min<std::size_t>(4 * c.repeats, LETTER_BREAKDOWN_LIST_LIMIT));
    EXPECT_EQ(b.at("letters_complete"), c.complete);
    EXPECT_EQ(b.at("letters")[0]["letter"], "م");
    ASSERT_EQ(b.at("distinct").size(), 3u);
    struct Count {
      const char* letter;
      std::size_t count;
      std::size_t first_at;
    };
    const Count counts[] = {{"م", 2, 0}, {"ح", 1, 1}, {"د", 1, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(b["distinct"][i]["letter"], counts[i].letter);
      EXPECT_EQ(b["distinct"][i]["count"], counts[i].count * c.repeats);
      EXPECT_EQ(b["distinct"][i]["values"], b["letters"][counts[i].first_at]["values"]);
    }
    EXPECT_EQ(total_of(b, "kabir"), 92u * c.repeats);
    EXPECT_EQ(b["rules"]["total"], 92u * c.repeats);
    EXPECT_EQ(b["rules"]["counted"].size(), b["letters"].size());
    // The whole answer grows with the text itself (the normalised copy), not by tens of times it: both
    // per-letter lists stop at the limit.
    EXPECT_LT(b.dump().size(), input.size() + LETTER_BREAKDOWN_LIST_LIMIT * 220);
  }
}

// Totals are exact past 2^32: 4,294,968 × غ is 4,294,968,000, not 704.
TEST(LetterBreakdown, TotalsDoNotWrap) {
  std::string input;
  for (int i = 0; i < 4294968; ++i) input += "غ";
  const nlohmann::json b = letter_breakdown(input);
  for (const auto& system : b.at("systems")) {
    if (system.at("key") == "kabir") {
      EXPECT_EQ(system.at("total").get<std::uint64_t>(), 4294968000u);
      EXPECT_EQ(system.at("letters"), "دغرصدغظسحغ");
    }
  }
  EXPECT_EQ(b["distinct"][0]["count"], 4294968u);
}

}  // namespace
}  // namespace velmora
