// A phrase's value read as a year, with its adjustments, and the values that cannot be a year.
#include "chronogram/value.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abjad/rule_set.hpp"

namespace velmora {
namespace {

using nlohmann::json;

json span_in(const json& reading, std::string_view calendar) {
  for (const json& span : reading.at("spans"))
    if (span.at("calendar") == calendar) return span;
  return nullptr;
}

TEST(ChronogramValue, ReadsAPhraseAsAYearWithItsAdjustments) {
  const json hafez = chronogram_value("خاک مصلی", "", "", CalendarKind::hijri, default_compiled_rules()).value();
  EXPECT_EQ(hafez.at("letters"), 791u);
  EXPECT_EQ(hafez.at("year"), 791);
  EXPECT_EQ(hafez.at("stamp"), "ایرانی");
  const json& reading = hafez.at("reading");
  EXPECT_EQ(span_in(reading, "gregorian").at("first").at("year"), 1388);
  EXPECT_EQ(span_in(reading, "gregorian").at("last").at("year"), 1389);
  EXPECT_EQ(span_in(reading, "solar").at("first").at("year"), 767);
  EXPECT_EQ(span_in(reading, "solar").at("last").at("year"), 768);

  struct Case {
    std::string add, subtract;
    std::int64_t year;
  };
  // A number counts as itself, a word or a letter by its letters: ا = 1, دل = 34, ۱۰ = 10.
  for (const Case& c : {Case{"ا", "", 792}, Case{"", "دل", 757}, Case{"۱۰", "ا", 800}, Case{"10", "", 801}}) {
    const Result<json> v =
        chronogram_value("خاک مصلی", c.add, c.subtract, CalendarKind::hijri, default_compiled_rules());
    ASSERT_TRUE(v.ok()) << c.add << c.subtract << v.error();
    EXPECT_EQ(v.value().at("year"), c.year) << c.add << c.subtract;
  }
  // Under the Maghribi values ص is 60, so the same words are another year.
  const json maghribi =
      chronogram_value("خاک مصلی", "", "", CalendarKind::solar, CompiledRules(*preset_rules("maghribi"))).value();
  EXPECT_EQ(maghribi.at("year"), 761);
  EXPECT_EQ(maghribi.at("stamp"), "مغربی");
  EXPECT_EQ(maghribi.at("reading").at("spans").at(0).at("calendar"), "solar");
}

// What a reader of another tradition would count, what counted nothing, and the dotted and undotted
// letters apart; hand-counted.
TEST(ChronogramValue, TellsTheOtherTraditionsReadingsAndWhatCountedNothing) {
  struct Alternative {
    std::string rules;
    std::uint64_t value;
    std::int64_t year;
  };
  struct Case {
    std::string phrase, add;
    std::uint64_t letters;
    std::vector<Alternative> alternatives;
    std::string ignored;  // the characters that counted nothing, in order
    std::uint64_t dotted, undotted;
  };
  const std::vector<Case> cases = {
      // ہ (the Urdu hanging he) counts nothing here and 5 under the Urdu rules.
      {"بہار", "", 203, {{"urdu", 208, 208}}, "ہ", 2, 201},
      // ة is ه (5) here, ت (400) under the Ottoman rules; ی ن ة are dotted.
      {"مدينة", "", 109, {{"ottoman", 504, 504}}, "", 65, 44},
      // ص is 90 here and 60 under the Maghribi values; the adjustment is counted under each.
      {"خاک مصلی", "ا", 791, {{"maghribi", 761, 762}}, "", 610, 181},
      {"ٹوپی 12", "", 18, {{"urdu", 418, 418}}, "ٹ12", 12, 6},
      // غ and ژ carry dots, though the reports' dots table leaves them out.
      {"غژ", "", 1007, {{"maghribi", 907, 907}}, "", 1007, 0},
      // 10200 under the Ottoman rules: past the calendars, no reading of another tradition.
      {"غغغغغغغغغةةة", "", 9015, {{"maghribi", 8115, 8115}}, "", 9015, 0},
  };
  for (const Case& c : cases) {
    const Result<json> v = chronogram_value(c.phrase, c.add, "", CalendarKind::hijri, default_compiled_rules());
    ASSERT_TRUE(v.ok()) << c.phrase << v.error();
    const json& answer = v.value();
    EXPECT_EQ(answer.at("letters"), c.letters) << c.phrase;
    json expected = json::array();
    for (const Alternative& a : c.alternatives) {
      const Preset* preset = find_preset(a.rules);
      ASSERT_NE(preset, nullptr);
      expected.push_back({{"rules", a.rules}, {"stamp", preset->stamp}, {"value", a.value}, {"year", a.year}});
    }
    EXPECT_EQ(answer.at("alternatives"), expected) << c.phrase;
    std::string ignored;
    for (const json& character : answer.at("ignored")) ignored += character.at("character").get<std::string>();
    EXPECT_EQ(ignored, c.ignored) << c.phrase;
    EXPECT_EQ(answer.at("dotted"), c.dotted) << c.phrase;
    EXPECT_EQ(answer.at("undotted"), c.undotted) << c.phrase;
  }
  // Under the Urdu rules the same word is 208, and the default's reading is the alternative.
  const json urdu =
      chronogram_value("بہار", "", "", CalendarKind::hijri, compiled_preset(*find_preset("urdu"))).value();
  EXPECT_EQ(urdu.at("year"), 208);
  EXPECT_EQ(urdu.at("ignored"), json::array());
  EXPECT_EQ(urdu.at("alternatives").at(0).at("rules"), "iranian");
  EXPECT_EQ(urdu.at("alternatives").at(0).at("year"), 203);
}

TEST(ChronogramValue, RefusesWhatCannotBeAYear) {
  struct Case {
    std::string input, add, subtract, says;
  };
  const std::vector<Case> cases = {
      {"  ", "", "", "وارد کن"},
      {"123 abc", "", "", "حرفی با ارزش"},
      {"خاک مصلی", "9999", "", "۱۰۷۹۰"},  // past the calendars
      {"خاک مصلی", "", "غغ", "-۱۲۰۹"},    // before the first year
      {"خاک مصلی", "!!", "", "افزودنی"},
      // Typed as numbers, said as the numbers they are rather than as words without letters.
      {"خاک مصلی", "-۵", "", "منفی"},
      {"خاک مصلی", "", "2.5", "اعشاری"},
      {"خاک مصلی", "", "99999999999999999999", "تا ۹۹۹۹۰"},
  };
  for (const Case& c : cases) {
    const Result<json> v = chronogram_value(c.input, c.add, c.subtract, CalendarKind::hijri, default_compiled_rules());
    ASSERT_FALSE(v.ok()) << c.input << c.add << c.subtract;
    EXPECT_EQ(v.code(), ErrorCode::invalid_input);
    EXPECT_NE(v.error().find(c.says), std::string::npos) << v.error();
  }
}

}  // namespace
}  // namespace velmora
