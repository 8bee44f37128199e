// Chronograms: years read across the three calendars against new-year days checked by hand, phrase values
// with their adjustments, and the search of a poem for a year and for plausible years.
#include "chronogram/find.hpp"
#include "chronogram/value.hpp"
#include "chronogram/year_range.hpp"
#include "chronogram/year_reading.hpp"
#include "chronogram/year_text.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "abjad/rule_set.hpp"
#include "support/utf8.hpp"
#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using nlohmann::json;

struct Day {
  int year, month, day;
};

json span_in(const json& reading, std::string_view calendar) {
  for (const json& span : reading.at("spans"))
    if (span.at("calendar") == calendar) return span;
  return nullptr;
}

void expect_day(const json& date, Day want, const std::string& label) {
  EXPECT_EQ(date.at("year"), want.year) << label;
  EXPECT_EQ(date.at("month"), want.month) << label;
  EXPECT_EQ(date.at("day"), want.day) << label;
}

// First days worked out by hand: the tabular Hijri from its 30-year cycle, the solar Hijri from the Nowruz of
// each year, the Julian calendar before 1582.
TEST(ChronogramCalendars, NewYearDaysInEachPair) {
  struct Case {
    CalendarKind calendar;
    int year;
    std::string_view other;
    Day first;
    Day last;
  };
  const std::vector<Case> cases = {
      {CalendarKind::hijri, 791, "gregorian", {1388, 12, 31}, {1389, 12, 19}},  // Julian dates
      {CalendarKind::hijri, 791, "solar", {767, 10, 19}, {768, 10, 7}},
      {CalendarKind::hijri, 1, "gregorian", {622, 7, 16}, {623, 7, 4}},  // the epoch, a Friday in July 622
      {CalendarKind::hijri, 1446, "gregorian", {2024, 7, 8}, {2025, 6, 26}},
      {CalendarKind::solar, 1300, "gregorian", {1921, 3, 21}, {1922, 3, 21}},
      {CalendarKind::solar, 1403, "gregorian", {2024, 3, 20}, {2025, 3, 20}},  // a leap year: 30 Esfand
      {CalendarKind::solar, 1404, "hijri", {1446, 9, 21}, {1447, 10, 1}},
      {CalendarKind::gregorian, 2025, "solar", {1403, 10, 12}, {1404, 10, 10}},
      {CalendarKind::gregorian, 2025, "hijri", {1446, 7, 1}, {1447, 7, 11}},
  };
  for (const Case& c : cases) {
    const std::string label = fmt::format("{} {} in {}", calendar_key(c.calendar), c.year, c.other);
    const Result<json> reading = year_reading(c.year, c.calendar);
    ASSERT_TRUE(reading.ok()) << label;
    const json span = span_in(reading.value(), c.other);
    ASSERT_FALSE(span.is_null()) << label;
    expect_day(span.at("first"), c.first, label + " first");
    expect_day(span.at("last"), c.last, label + " last");
    // The stated calendar's own year runs from its first day to its last.
    const json own = reading.value().at("spans").at(0);
    EXPECT_EQ(own.at("calendar"), calendar_key(c.calendar)) << label;
    expect_day(own.at("first"), {c.year, 1, 1}, label + " own first");
    EXPECT_EQ(own.at("last").at("year"), c.year) << label;
    EXPECT_EQ(own.at("last").at("month"), 12) << label;
  }
}

TEST(ChronogramCalendars, JulianDatesAreMarkedAndEarlyYearsFallBeforeTheLaterEpochs) {
  const json early = year_reading(791, CalendarKind::hijri).value();
  EXPECT_TRUE(span_in(early, "gregorian").at("first").value("julian", false));
  EXPECT_EQ(span_in(early, "gregorian").at("first").at("monthName"), "دسامبر");
  EXPECT_EQ(span_in(early, "hijri").at("first").at("monthName"), "محرم");
  EXPECT_FALSE(span_in(year_reading(1446, CalendarKind::hijri).value(), "gregorian").at("first").contains("julian"));

  const json first_century = year_reading(100, CalendarKind::gregorian).value();
  EXPECT_TRUE(span_in(first_century, "hijri").value("beforeEpoch", false));
  EXPECT_TRUE(span_in(first_century, "solar").value("beforeEpoch", false));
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

TEST(ChronogramYear, TypedYearsInAnyDigitsWithinTheCalendars) {
  struct Case {
    std::string text;
    std::int64_t year;  // 0: refused
    std::string says;
  };
  const std::vector<Case> cases = {
      {"791", 791, ""},        {"۷۹۱", 791, ""},          {"٧٩١", 791, ""},
      {" ۱۴۰۳ ", 1403, ""},    {"9999", 9999, ""},        {"", 0, "وارد کن"},
      {"0", 0, "۱ تا ۹۹۹۹"},   {"10000", 0, "۱ تا ۹۹۹۹"}, {"-5", 0, "منفی"},
      {"−۷۹۱", 0, "منفی"},     {"791.5", 0, "اعشاری"},    {"۷۹۱٫۰", 0, "اعشاری"},
      {"۷۹۱ق", 0, "عدد نیست"}, {"7-91", 0, "عدد نیست"},   {std::string(40, '9'), 0, "بسیار بزرگ"},
  };
  for (const Case& c : cases) {
    const Result<std::int64_t> year = read_year(c.text, "سال");
    if (c.year) {
      ASSERT_TRUE(year.ok()) << c.text << year.error();
      EXPECT_EQ(year.value(), c.year);
    } else {
      ASSERT_FALSE(year.ok()) << c.text;
      EXPECT_NE(year.error().find(c.says), std::string::npos) << c.text << ": " << year.error();
    }
  }
}

struct Found {
  std::size_t line, part;
  std::string kind, text;
  std::uint64_t value;
  bool cue;
  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.line << '/' << f.part << ' ' << f.kind << " «" << f.text << "» " << f.value
               << (f.cue ? " cue" : "");
  }
};

std::vector<Found> found(const json& answer) {
  std::vector<Found> out;
  for (const json& hit : answer.at("hits"))
    out.push_back({hit.at("line"), hit.at("part"), hit.at("kind"), hit.at("text"), hit.at("value"), hit.at("cue")});
  return out;
}

// The poem: «خاک مصلی» closes the fourth line after the cue «تاریخش»; the fifth splits the same two words
// across its hemistichs and the sixth writes مصلا (782), and neither may count.
TEST(ChronogramFind, AYearFindsTheHemistichRunAndNotTheDecoys) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  ChronogramSearch search;
  search.year = 791;
  const json answer = chronogram_find(poem, search, default_rules()).value();
  EXPECT_EQ(answer.at("lines"), 7u);
  EXPECT_EQ(answer.at("mode"), "year");
  EXPECT_EQ(found(answer), (std::vector<Found>{{4, 2, "words", "خاک مصلی", 791, false}}));
  EXPECT_EQ(answer.at("hits").at(0).at("years").at("gregorian"), json({1388, 1389}));
  EXPECT_EQ(answer.at("hits").at(0).at("years").at("solar"), json({767, 768}));

  search.year = 782;
  EXPECT_EQ(found(chronogram_find(poem, search, default_rules()).value()),
            (std::vector<Found>{{6, 1, "words", "خاک مصلا", 782, false}}));
}

TEST(ChronogramFind, WithoutAYearCueHitsComeFirst) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  const json answer = chronogram_find(poem, ChronogramSearch{}, default_rules()).value();
  EXPECT_EQ(answer.at("mode"), "range");
  const std::vector<Found> want = {
      {4, 2, "afterCue", "خاک مصلی", 791, true},
      {4, 2, "afterCue", "از خاک مصلی", 799, true},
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
  EXPECT_EQ(chronogram_find(poem, narrow, default_rules()).value().at("total"), 2u);
}

// The hemistich among a hundred lines, written with marks and a joiner that must come back as written.
TEST(ChronogramFind, AHundredLinesAndTheWordsAsWritten) {
  std::string text;
  for (int line = 1; line <= 100; ++line) text += line == 57 ? "بجو تاریخش از خاکِ مُصلّی\r\n" : "باد باد باد   باد باد\n";
  ChronogramSearch search;
  search.year = 791;
  const json answer = chronogram_find(text, search, default_rules()).value();
  EXPECT_EQ(answer.at("lines"), 100u);
  EXPECT_EQ(found(answer), (std::vector<Found>{{57, 1, "words", "خاکِ مُصلّی", 791, false}}));
}

// A file saved with Windows or old Macintosh line ends has the same lines as one with line feeds.
TEST(ChronogramFind, EveryKindOfLineEndPartsTheSameLines) {
  const std::string poem = test::fixture("chronogram/poem.txt");
  ChronogramSearch search;
  search.year = 791;
  const json plain = chronogram_find(poem, search, default_rules(), 1).value();
  for (const std::string line_end : {"\r\n", "\r"}) {
    std::string text;
    for (char c : poem) text += c == '\n' ? line_end : std::string(1, c);
    for (std::size_t pieces : {1, 3}) {
      const json answer = chronogram_find(text, search, default_rules(), pieces).value();
      EXPECT_EQ(answer.at("lines"), plain.at("lines")) << pieces;
      EXPECT_EQ(found(answer), found(plain)) << pieces;
    }
  }
}

TEST(ChronogramFind, LinesWithSeveralHemistichsAndLongRuns) {
  ChronogramSearch search;
  search.year = 14;  // باد = 7
  search.max_words = 2;
  const json answer = chronogram_find("باد * باد\nباد باد باد", search, default_rules()).value();
  EXPECT_EQ(found(answer), (std::vector<Found>{{1, 0, "line", "باد * باد", 14, false},
                                               {2, 1, "words", "باد باد", 14, false},
                                               {2, 1, "words", "باد باد", 14, false}}));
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
    const json whole = chronogram_find(c.text, c.search, default_rules(), 1).value();
    ASSERT_EQ(whole.at("hits").size(), c.search.year ? 1000u : 600u);
    for (std::size_t pieces = 2; pieces <= 12; ++pieces)
      EXPECT_EQ(chronogram_find(c.text, c.search, default_rules(), pieces).value(), whole) << pieces << " pieces";
  }
  // A byte that is not UTF-8 refuses the whole text, whichever piece holds it.
  for (const std::string& broken : {"باد \xff\n" + many, many + "باد \xff\n"})
    for (std::size_t pieces = 1; pieces <= 12; ++pieces)
      EXPECT_EQ(chronogram_find(broken, year, default_rules(), pieces).code(), ErrorCode::invalid_input) << pieces;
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
    const json answer = chronogram_find(text, every, rules).value();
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
    const Result<json> answer = chronogram_find(c.text, c.search, default_rules());
    ASSERT_FALSE(answer.ok()) << c.says;
    EXPECT_EQ(answer.code(), ErrorCode::invalid_input);
    EXPECT_NE(answer.error().find(c.says), std::string::npos) << answer.error();
  }
}

}  // namespace
}  // namespace velmora
