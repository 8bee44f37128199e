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
  const json hafez = chronogram_value("خاک مصلی", "", "", CalendarKind::hijri, default_rules()).value();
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
    const Result<json> v = chronogram_value("خاک مصلی", c.add, c.subtract, CalendarKind::hijri, default_rules());
    ASSERT_TRUE(v.ok()) << c.add << c.subtract << v.error();
    EXPECT_EQ(v.value().at("year"), c.year) << c.add << c.subtract;
  }
  // Under the Maghribi values ص is 60, so the same words are another year.
  const json maghribi = chronogram_value("خاک مصلی", "", "", CalendarKind::solar, *preset_rules("maghribi")).value();
  EXPECT_EQ(maghribi.at("year"), 761);
  EXPECT_EQ(maghribi.at("stamp"), "مغربی");
  EXPECT_EQ(maghribi.at("reading").at("spans").at(0).at("calendar"), "solar");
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
    const Result<json> v = chronogram_value(c.input, c.add, c.subtract, CalendarKind::hijri, default_rules());
    ASSERT_FALSE(v.ok()) << c.input << c.add << c.subtract;
    EXPECT_EQ(v.code(), ErrorCode::invalid_input);
    EXPECT_NE(v.error().find(c.says), std::string::npos) << v.error();
  }
}

}  // namespace
}  // namespace velmora
