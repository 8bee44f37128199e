// The three calendars a chronogram is read in, as day numbers: the one place that asks ICU about dates,
// so that a build without ICU's calendars can put arithmetic of its own here.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

enum class CalendarKind : std::uint8_t { hijri, solar, gregorian };

// Gregorian dates before 15 October 1582 are Julian dates, as the historical sources write them.
struct CalendarDate {
  std::int32_t year;   // 0 and below: before the calendar's first year
  std::int32_t month;  // 1–12
  std::int32_t day;
};

// The day of 1 January 1970 is 0. Nothing when the calendar library refuses.
std::optional<std::int64_t> first_day_of_year(CalendarKind calendar, std::int32_t year);
std::optional<CalendarDate> date_of_day(CalendarKind calendar, std::int64_t day);

}  // namespace velmora
