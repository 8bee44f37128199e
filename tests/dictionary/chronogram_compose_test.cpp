// Composing chronograms: every answer of a small list listed by hand, in the promised order, and on a bigger
// made-up list the totals and the pages against a plain count over every pair and triple.
#include "dictionary/chronogram_compose.hpp"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;
using Texts = std::vector<std::string>;

// words.txt values: آب 3, باد 7, بد 6, دل 34, گل 50, کی 30, نی 60, سر 260, تن 450, جان 54, دم 44, ما 41,
// یل 40, لی 40, سه 65, نه 55, مه 45, دو 10, ده 9. Common: نه مه نی دل گل بد.
std::shared_ptr<const Dictionary> fixture() {
  static const std::string words = test::fixture("chronogram/words.txt");
  static const std::string common = test::fixture("chronogram/common.txt");
  static const auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}, common});
  return dictionary;
}

// Over the whole list unless `common_only`.
json compose(const std::shared_ptr<const Dictionary>& dictionary, std::int64_t year, std::uint32_t words,
             std::string_view must = "", std::uint64_t offset = 0, std::uint32_t limit = COMPOSE_DEFAULT_LIMIT,
             const RuleSet& rules = default_rules(), bool common_only = false) {
  ComposeRequest request;
  request.common_only = common_only;
  request.year = year;
  request.words = words;
  request.must_include = must;
  request.offset = offset;
  request.limit = limit;
  const Result<json> answer = compose_chronograms(dictionary, CompiledRules(rules), request);
  EXPECT_TRUE(answer.ok()) << answer.error();
  return answer.ok() ? answer.value() : json{{"total", 0}, {"phrases", json::array()}};
}

Texts texts(const json& answer) {
  Texts out;
  for (const json& phrase : answer.at("phrases")) out.push_back(phrase.at("text"));
  return out;
}

TEST(ChronogramCompose, EveryAnswerOfTheSmallListInOrder) {
  struct Case {
    std::int64_t year;
    std::uint32_t words;
    std::string must;
    Texts phrases;
  };
  const std::vector<Case> cases = {
      {60, 1, "", {"نی"}},
      {100, 1, "", {}},
      // گل + گل would be 100 too: a word never pairs with itself. Both common first, then the even split.
      {100, 2, "", {"مه نه", "یل نی", "لی نی"}},
      {80, 2, "", {"کی گل", "یل لی"}},
      // Within two rare words, the smallest value largest first: دو (10), then ده (9), then بد (6).
      {100, 3, "", {"بد دل نی", "بد دم گل", "دو یل گل", "دو لی گل", "دو کی نی", "ده ما گل", "بد یل جان", "بد لی جان"}},
      // «دو» (10) taken from 110 leaves the pairs of 100; the answer gives it once, not in each phrase.
      {110, 2, "دو", {"مه نه", "یل نی", "لی نی"}},
      // «گل» (50) is never paired with itself: 100 less گل leaves no other word of 50.
      {100, 1, "گل", {}},
      // Nor is any word of a wanted phrase of several: «دو دل» (44) from 78 leaves 34, دل itself; from 88, دم.
      {78, 1, "دو دل", {}},
      {88, 1, "دو دل", {"دم"}},
  };
  for (const Case& c : cases) {
    const json answer = compose(fixture(), c.year, c.words, c.must);
    EXPECT_EQ(texts(answer), c.phrases) << c.year << " in " << c.words;
    EXPECT_EQ(answer.at("total"), c.phrases.size()) << c.year << " in " << c.words;
  }
  const json must = compose(fixture(), 110, 2, "دو");
  EXPECT_EQ(must.at("mustInclude"), (json{{"text", "دو"}, {"value", 10}}));
  const json pairs = compose(fixture(), 100, 2);
  EXPECT_EQ(pairs.at("phrases").at(0).at("words"),
            json::parse(R"([{"text":"مه","value":45,"common":true},{"text":"نه","value":55,"common":true}])"));
  EXPECT_EQ(pairs.at("phrases").at(1).at("common"), 1);
}

TEST(ChronogramCompose, PagesSplitTheSameOrder) {
  const Texts whole = texts(compose(fixture(), 100, 3));
  Texts paged;
  for (std::uint64_t offset = 0; offset < whole.size() + 2; offset += 3) {
    const json page = compose(fixture(), 100, 3, "", offset, 3);
    EXPECT_EQ(page.at("total"), whole.size());
    for (const std::string& text : texts(page)) paged.push_back(text);
  }
  EXPECT_EQ(paged, whole);
}

// By default the common words alone, with the count of each list.
TEST(ChronogramCompose, CommonWordsAloneUnlessTheWholeListIsAsked) {
  const json common = compose(fixture(), 100, 2, "", 0, COMPOSE_DEFAULT_LIMIT, default_rules(), true);
  EXPECT_EQ(texts(common), Texts{"مه نه"});
  EXPECT_EQ(common.at("list"), "common");
  EXPECT_EQ(common.at("total"), 1);
  EXPECT_EQ(common.at("totals"), (json{{"common", 1}, {"all", 3}}));
  const json all = compose(fixture(), 100, 2);
  EXPECT_EQ(all.at("list"), "all");
  EXPECT_EQ(all.at("total"), 3);
  EXPECT_EQ(all.at("totals"), common.at("totals"));
  // A page past the common phrases is empty rather than running on into the rare ones.
  EXPECT_EQ(texts(compose(fixture(), 100, 2, "", 1, COMPOSE_DEFAULT_LIMIT, default_rules(), true)), Texts{});
}

TEST(ChronogramCompose, RefusesWhatCannotBeComposed) {
  struct Case {
    std::uint32_t words;
    std::string must;
    std::uint32_t limit;
    std::string says;
  };
  for (const Case& c : {Case{0, "", 10, "۱، ۲ یا ۳"}, Case{4, "", 10, "۱، ۲ یا ۳"}, Case{2, "...", 10, "حرفی"},
                        Case{2, "تن", 10, "کمتر"}, Case{2, "", 0, "صفحه"}, Case{2, "", 5000, "صفحه"}}) {
    ComposeRequest request;
    request.year = 100;
    request.words = c.words;
    request.must_include = c.must;
    request.limit = c.limit;
    const Result<json> answer = compose_chronograms(fixture(), default_compiled_rules(), request);
    ASSERT_FALSE(answer.ok()) << c.says;
    EXPECT_EQ(answer.code(), ErrorCode::invalid_input);
    EXPECT_NE(answer.error().find(c.says), std::string::npos) << answer.error();
  }
  // A wanted phrase longer than any phrase could be is refused at once, whatever its value.
  ComposeRequest request;
  request.year = 100;
  const std::string verse(65, 'x');
  request.must_include = verse;
  EXPECT_EQ(compose_chronograms(fixture(), default_compiled_rules(), request).code(), ErrorCode::too_large);
}

// A made-up list of a few hundred words over few letters, so many share a value, against a count of every
// pair and triple of distinct words.
TEST(ChronogramCompose, TotalsAndPagesMatchAPlainCountOverEveryPairAndTriple) {
  std::mt19937 random(24);
  const std::u32string letters = U"ابجدهوزحطیکل";
  std::set<std::u32string> made;
  while (made.size() < 300) {
    std::u32string word;
    const std::size_t length = 2 + random() % 3;
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
    made.insert(word);
  }
  std::string list;
  std::string common;
  std::size_t n = 0;
  for (const std::u32string& word : made) {
    list += to_utf8(word) + "\n";
    if (n++ % 4 == 0) common += to_utf8(word) + "\n";
  }
  const auto dictionary = build_dictionary(DictionarySources{list, {}, {}, {}, common});
  std::vector<std::uint32_t> values;
  for (const Word word : dictionary->words) values.push_back(word.kabir);
  const CompiledRules maghribi(*preset_rules("maghribi"));
  std::vector<std::uint32_t> maghribi_values;
  for (const Word word : dictionary->words)
    maghribi_values.push_back(static_cast<std::uint32_t>(maghribi.total(word.letters)));

  for (std::int64_t target : {60, 97, 150}) {
    std::set<std::string> pairs;
    std::uint64_t triples = 0;
    for (std::size_t a = 0; a < values.size(); ++a)
      for (std::size_t b = a + 1; b < values.size(); ++b) {
        if (values[a] + values[b] == target) {
          std::vector<std::string> two{dictionary->words[a].display(), dictionary->words[b].display()};
          std::sort(two.begin(), two.end());
          pairs.insert(two[0] + " " + two[1]);
        }
        for (std::size_t c = b + 1; c < values.size(); ++c) triples += values[a] + values[b] + values[c] == target;
      }
    const json two = compose(dictionary, target, 2, "", 0, COMPOSE_MAX_LIMIT);
    ASSERT_EQ(two.at("total"), pairs.size()) << target;
    std::set<std::string> listed;
    int last_common = 2;
    for (const json& phrase : two.at("phrases")) {
      std::vector<std::string> words{phrase.at("words").at(0).at("text"), phrase.at("words").at(1).at("text")};
      std::sort(words.begin(), words.end());
      listed.insert(words[0] + " " + words[1]);
      EXPECT_LE(phrase.at("common").get<int>(), last_common) << "common words first";
      last_common = phrase.at("common");
    }
    EXPECT_EQ(listed, pairs) << target;
    EXPECT_EQ(compose(dictionary, target, 3).at("total"), triples) << target;

    std::uint64_t maghribi_pairs = 0;
    for (std::size_t a = 0; a < values.size(); ++a)
      for (std::size_t b = a + 1; b < values.size(); ++b)
        maghribi_pairs += maghribi_values[a] + maghribi_values[b] == target;
    EXPECT_EQ(compose(dictionary, target, 2, "", 0, 1, *preset_rules("maghribi")).at("total"), maghribi_pairs);
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The list stores «جزء» folded to «جزا»; a set that counts a lone hamza as nothing still reads the ء.
TEST(ChronogramCompose, OtherRulesReadTheListsOwnSpelling) {
  const auto dictionary = build_dictionary(DictionarySources{"جزء\nمؤمن\nدل\n", {}, {}, {}});
  RuleSet no_hamza = default_rules();
  no_hamza.preset.clear();
  no_hamza.name = "بی همزه";
  no_hamza.options.lone_hamza = LoneHamza::zero;
  no_hamza.options.hamza_seats = HamzaSeats::as_hamza;
  // Each phrase written as the list writes its words.
  EXPECT_EQ(texts(compose(dictionary, 10, 1, "", 0, COMPOSE_DEFAULT_LIMIT, no_hamza)), Texts{"جزء"});
  EXPECT_EQ(texts(compose(dictionary, 164, 2, "", 0, COMPOSE_DEFAULT_LIMIT, no_hamza)), Texts{"دل مؤمن"});  // 34 + 130
  EXPECT_EQ(texts(compose(dictionary, 11, 1)), Texts{"جزء"});
}

}  // namespace
}  // namespace velmora
