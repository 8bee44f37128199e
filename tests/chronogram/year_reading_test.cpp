// Years read across the calendars against new-year days checked by hand, and the Julian calendar's last days
// beside the Gregorian calendar's first.
#include "chronogram/year_reading.hpp"

#include <functional>
#include <optional>

#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "chronogram/calendar_arithmetic.hpp"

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

// The Julian calendar's last day, 4 October 1582, is followed by the Gregorian calendar's first, 15 October,
// in ICU's reckoning and in the arithmetic alike; 1582 is ten days short.
TEST(ChronogramCalendars, TheJulianCalendarEndsOnTheFourthOfOctober1582) {
  struct Reckoning {
    std::string_view name;
    std::function<std::optional<std::int64_t>(CalendarKind, std::int32_t)> first_day;
    std::function<std::optional<CalendarDate>(CalendarKind, std::int64_t)> date;
  };
  const Reckoning reckonings[] = {{"ICU", first_day_of_year, date_of_day},
                                  {"arithmetic", arithmetic_first_day_of_year, arithmetic_date_of_day}};
  for (const Reckoning& r : reckonings) {
    SCOPED_TRACE(r.name);
    const std::optional<std::int64_t> new_year = r.first_day(CalendarKind::gregorian, 1582);
    ASSERT_TRUE(new_year);
    // 1 October is the 274th day of a common year.
    const std::int64_t last_julian = *new_year + 273 + 3;
    const std::optional<CalendarDate> before = r.date(CalendarKind::gregorian, last_julian);
    const std::optional<CalendarDate> after = r.date(CalendarKind::gregorian, last_julian + 1);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(std::tie(before->year, before->month, before->day), std::make_tuple(1582, 10, 4));
    EXPECT_EQ(std::tie(after->year, after->month, after->day), std::make_tuple(1582, 10, 15));
    EXPECT_EQ(r.first_day(CalendarKind::gregorian, 1583), *new_year + 365 - 10);
  }
}

// A span's dates are marked Julian up to the reform and not from it: solar years that start in 1581, span
// the reform and start in 1583, and the Gregorian years about it.
TEST(ChronogramCalendars, SpansAboutTheReformAreMarkedJulianOnItsFarSide) {
  struct Case {
    CalendarKind calendar;
    int year;
    Day first;
    bool first_julian;
    Day last;
    bool last_julian;
  };
  const Case cases[] = {
      {CalendarKind::solar, 960, {1581, 3, 11}, true, {1582, 3, 10}, true},
      {CalendarKind::solar, 961, {1582, 3, 11}, true, {1583, 3, 20}, false},  // 365 days, ten dates fewer
      {CalendarKind::solar, 962, {1583, 3, 21}, false, {1584, 3, 20}, false},
      {CalendarKind::hijri, 990, {1582, 1, 26}, true, {1583, 1, 24}, false},
      {CalendarKind::gregorian, 1581, {1581, 1, 1}, true, {1581, 12, 31}, true},
      {CalendarKind::gregorian, 1582, {1582, 1, 1}, true, {1582, 12, 31}, false},
      {CalendarKind::gregorian, 1583, {1583, 1, 1}, false, {1583, 12, 31}, false},
  };
  for (const Case& c : cases) {
    const std::string label = fmt::format("{} {}", calendar_key(c.calendar), c.year);
    const Result<json> reading = year_reading(c.year, c.calendar);
    ASSERT_TRUE(reading.ok()) << label << ": " << reading.error();
    const json span = span_in(reading.value(), "gregorian");
    expect_day(span.at("first"), c.first, label + " first");
    expect_day(span.at("last"), c.last, label + " last");
    EXPECT_EQ(span.at("first").value("julian", false), c.first_julian) << label;
    EXPECT_EQ(span.at("last").value("julian", false), c.last_julian) << label;
  }
}

}  // namespace
}  // namespace velmora
