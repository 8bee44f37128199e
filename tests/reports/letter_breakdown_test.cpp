// The summary data: every occurrence of every letter, per-system values, and totals that agree with them.
#include "reports/letter_breakdown.hpp"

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
    for (const auto& row : b.at("letters")) sum += row.at("values").at(system.at("key").get<std::string>()).get<std::uint32_t>();
    EXPECT_EQ(system.at("total"), sum) << system.at("key");
  }
  // غ is worth 1000 / 28 / 19 / 28 / 4 / 26; پ counts as ب but is shown as typed.
  const nlohmann::json& ghain = b["letters"][0]["values"];
  const std::pair<const char*, int> expected[] = {{"kabir", 1000}, {"vazi", 28}, {"abtath", 19},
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

}  // namespace
}  // namespace velmora
