// The words that announce a chronogram, as poems write them, and the look-alikes that announce nothing: the
// word after each is found marked as following a cue or not, under rule sets that value the letters apart.
#include "chronogram/cue_words.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/rule_set.hpp"
#include "chronogram/find.hpp"

namespace velmora {
namespace {

using nlohmann::json;

TEST(ChronogramCueWords, AWordAfterACueIsMarkedAndAfterALookAlikeIsNot) {
  struct Case {
    std::string word;
    bool cue;
  };
  const std::vector<Case> cases = {
      // date, dates; year; the chronogram's "matter"; the unseen voice that speaks it
      {"تاریخ", true},
      {"تاریخش", true},
      {"تاریخی", true},
      {"تواریخ", true},
      {"سال", true},
      {"سالش", true},
      {"سنه", true},
      {"سنة", true},
      {"ماده", true},
      {"مادهٔ", true},
      {"ماده‌تاریخ", true},
      {"هاتف", true},
      {"هاتفم", true},
      {"هاتفی", true},
      // with a vowel mark, an Arabic yeh, a hamza above
      {"تاریخِ", true},
      {"سالِ", true},
      {"هاتفِ", true},
      {"تاريخ", true},
      {"سنهٔ", true},
      // one letter away, or a longer word
      {"تاریک", false},
      {"سالن", false},
      {"سلام", false},
      {"مادر", false},
      {"هاتفان", false},
      {"تاریخها", false},
      {"ساله", false},
  };
  ChronogramSearch search;
  search.year = 7;  // باد
  search.max_words = 1;
  for (const RuleSet& rules : {default_rules(), *preset_rules("maghribi")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(rules.stamp() + " " + c.word);
      const Result<json> answer = chronogram_find(c.word + " باد", search, CompiledRules(rules));
      ASSERT_TRUE(answer.ok()) << answer.error();
      const json& hits = answer.value().at("hits");
      ASSERT_EQ(hits.size(), 1u) << hits.dump();
      EXPECT_EQ(hits.at(0).at("text"), "باد");
      EXPECT_EQ(hits.at(0).at("cue"), c.cue);
    }
  }
}

// A cue as poems and their editions write it, and where its reach ends: the one hit, «باد» (7), names the
// cue it follows as written without the marks around it, or none.
TEST(ChronogramCueWords, ACueIsReadAsPoemsWriteIt) {
  struct Case {
    std::string text;
    std::string cue;  // empty: none
  };
  const std::vector<Case> cases = {
      // quoted, bracketed, with punctuation around
      {"«تاریخ» باد", "تاریخ"},
      {"(تاریخ) باد", "تاریخ"},
      {"\"تاریخ\" باد", "تاریخ"},
      {"[سال]: باد", "سال"},
      {"«تاریخش»، باد", "تاریخش"},
      {"تاریخ: باد", "تاریخ"},
      {"﴿هاتف﴾ باد", "هاتف"},
      {"“ماده” باد", "ماده"},
      // a suffix after a non-joiner or joined, a compound that ends in a cue
      {"تاریخ‌اش باد", "تاریخ‌اش"},
      {"ماده‌ی باد", "ماده‌ی"},
      {"تاریخش باد", "تاریخش"},
      {"تاریخی باد", "تاریخی"},
      {"ماده‌تاریخ باد", "ماده‌تاریخ"},
      {"ماده‌تاریخ‌اش باد", "ماده‌تاریخ‌اش"},
      {"به‌تاریخ باد", "به‌تاریخ"},
      {"«ماده‌تاریخش» باد", "ماده‌تاریخش"},
      // words made of a cue that announce nothing: a plural, a word that starts as one
      {"سال‌ها باد", ""},
      {"تاریخ‌نگار باد", ""},
      {"(تاریک) باد", ""},
      {"«سالن» باد", ""},
      // the line before reaches the hit; a blank line or a line between does not
      {"تاریخ\nباد", "تاریخ"},
      {"تاریخ\n\nباد", ""},
      {"تاریخ\n \t \nباد", ""},
      {"تاریخ\r\n\r\nباد", ""},
      {"تاریخ\nدل\nباد", ""},
  };
  ChronogramSearch search;
  search.year = 7;
  search.max_words = 1;
  for (const RuleSet& rules : {default_rules(), *preset_rules("maghribi")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(rules.stamp() + " " + c.text);
      for (std::size_t pieces : {1, 3}) {
        const Result<json> answer = chronogram_find(c.text, search, CompiledRules(rules), pieces);
        ASSERT_TRUE(answer.ok()) << answer.error();
        const json& hits = answer.value().at("hits");
        ASSERT_EQ(hits.size(), 1u) << hits.dump();
        EXPECT_EQ(hits.at(0).at("text"), "باد");
        EXPECT_EQ(hits.at(0).at("cue"), !c.cue.empty());
        EXPECT_EQ(hits.at(0).value("cueWord", ""), c.cue);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
