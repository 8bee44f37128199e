// Search by value: the kabir bucket path, the full scan of the other systems, length and exclusion filters.
#include "dictionary/search_abjad.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using Words = std::vector<std::string>;

// The fixture list: four words of 92 (محمد and three reorderings), علی twice (Arabic ye folds), پدر/بدر
// (پ counts as ب), پچژگ with and without a Latin letter, abc (value 0), a 20-letter word.
const Dictionary& fixture() {
  static const std::string words = test::fixture("features/search/words.txt");
  static const auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  return *dictionary;
}

AbjadSystem system_from_key(std::string_view key) {
  const auto found =
      std::find_if(SYSTEM_KEYS.begin(), SYSTEM_KEYS.end(), [&](const auto& e) { return e.latin == key; });
  return found == SYSTEM_KEYS.end() ? AbjadSystem::kabir : found->system;
}

Words search(std::uint32_t target, std::uint64_t max_len, std::string_view exclude, std::string_view system) {
  return search_abjad(fixture(), target, max_len, exclude, system_from_key(system), WordOrder::list, Diagnostics{});
}

TEST(SearchAbjad, KabirReadsOneBucketInFirstAppearanceOrderAndFilters) {
  struct Case {
    const char* name;
    std::uint32_t target;
    std::uint64_t max_len;
    std::string exclude;
    Words expected;
  };
  const std::string ten_thousand(10'000, '.');
  const Case cases[] = {
      {"whole bucket", 92, 20, "", {"محمد", "حمدم", "دمحم", "مدحم"}},
      {"maxLen equal to the length keeps", 206, 3, "", {"پدر", "بدر"}},
      {"maxLen below the length drops", 206, 2, "", {}},
      {"maxLen 0", 92, 0, "", {}},
      {"huge maxLen", 92, UINT64_MAX, "", {"محمد", "حمدم", "دمحم", "مدحم"}},
      {"exclusion with spaces", 206, 20, "ا ب", {"پدر"}},
      {"exclusion of ا keeps آ", 3, 20, "ا", {"آب"}},
      {"exclusion is exact, no folding", 110, 20, "ي", {"علی", "عیل"}},
      {"Persian ye excluded", 110, 20, "ی", {}},
      {"exclusion of پ keeps ب", 206, 20, "پ", {"بدر"}},
      {"long exclusion without letters", 92, 20, ten_thousand, {"محمد", "حمدم", "دمحم", "مدحم"}},
      {"long exclusion with one letter", 92, 20, ten_thousand + "ح" + "\U0001F600", {}},
      {"value 0 has no bucket", 0, 20, "", {}},
      {"value nobody reaches", 4'294'967'295u, 20, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search(c.target, c.max_len, c.exclude, "kabir"), c.expected) << c.name;
  }
}

// (Which key selects which system is the command's: see the command table's tests.)
TEST(SearchAbjad, CountsInTheChosenSystem) {
  // پچژگ is 32 in kabir and 2+3+7+11 = 23 in vazi; the Latin x adds nothing.
  const Words vazi = {"پچژگ", "پچژگx"};
  EXPECT_EQ(search(23, 20, "", "vazi"), vazi);
  EXPECT_EQ(search(23, 20, "", "kabir"), Words{});
  EXPECT_EQ(search(32, 20, "", "kabir"), vazi);
  EXPECT_EQ(search(23, 4, "x", "vazi"), Words{"پچژگ"});
}

// The scan's flat value table must agree with word_value for every word and value in every system.
TEST(SearchAbjad, FullScanAgreesWithWordValueInEverySystem) {
  const char* keys[] = {"kabir", "vazi", "abtath", "ahtam", "ayqagh", "avilmana"};
  for (const char* key : keys) {
    const AbjadSystem system = system_from_key(key);
    std::vector<std::uint32_t> targets;
    for (const Word w : fixture().words) targets.push_back(word_value(w.letters, system));
    for (std::uint32_t target : targets) {
      Words expected;
      for (const Word w : fixture().words) {
        if (word_value(w.letters, system) == target) expected.emplace_back(w.text);
      }
      if (target == 0 && system == AbjadSystem::kabir) expected.clear();  // the index holds no value 0
      EXPECT_EQ(search(target, 20, "", key), expected) << key << " " << target;
    }
  }
}

// The table covers only the Arabic block; no code point outside it may have a value.
TEST(SearchAbjad, NoValuedLetterOutsideTheArabicBlock) {
  for (char32_t c = 0; c < 0x30000; ++c) {
    if (c >= 0x0600 && c < 0x0700) continue;
    for (AbjadSystem system : ALL_SYSTEMS)
      ASSERT_EQ(letter_value(c, system), 0u) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(SearchAbjad, EmptyDictionaryFindsNothing) {
  const auto empty = build_dictionary(DictionarySources{"", {}, {}, {}});
  EXPECT_TRUE(search_abjad(*empty, 92, 20, "", AbjadSystem::kabir, WordOrder::list, Diagnostics{}).empty());
  EXPECT_TRUE(search_abjad(*empty, 92, 20, "", AbjadSystem::vazi, WordOrder::list, Diagnostics{}).empty());
}

TEST(SearchAbjad, DiagnosticLinesNameThePathAndCounts) {
  std::string text;
  const Diagnostics sink([&](std::string_view line) { (text += line) += '\n'; });
  search_abjad(fixture(), 92, 3, "", AbjadSystem::kabir, WordOrder::list, sink);
  search_abjad(fixture(), 23, 20, "", AbjadSystem::ahtam, WordOrder::list, sink);
  EXPECT_NE(text.find("🎯 ایندکس کبیر — کاندیدهای عدد 92: 4\n\n✅ پایان در "), std::string::npos) << text;
  EXPECT_NE(text.find("s | بررسی: 4 | یافته: 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("🎯 پیمایش همه " + std::to_string(fixture().words.size()) + " واژه با سیستم اهطم\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace velmora
