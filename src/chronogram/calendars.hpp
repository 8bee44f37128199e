// The calendars a chronogram is read in, each described once: what commands and answers call it, how ICU
// names it, its months, and how its days are counted for a build without ICU's calendars.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

enum class CalendarKind : std::uint8_t { hijri, solar, gregorian };

struct CalendarDate {
  std::int32_t year;   // 0 and below: before the calendar's first year
  std::int32_t month;  // 1–12
  std::int32_t day;
};

// Gregorian dates before this day are Julian dates, as the historical sources write them.
inline constexpr CalendarDate GREGORIAN_REFORM = {1582, 10, 15};

// A tabular calendar: years of `common_days`, with leap days added by a fixed cycle, so that the years
// before year y hold (y - 1) * common_days + floor((cycle_leap_days * y + cycle_offset) / cycle_years) days.
struct LeapCycle {
  std::int64_t epoch_jdn;  // the Julian day number of the first day of year 1
  std::int64_t common_days;
  std::int64_t cycle_leap_days;
  std::int64_t cycle_offset;
  std::int64_t cycle_years;
  std::array<std::int64_t, 12> month_starts;  // days after the year's first day
};

enum class DayCount : std::uint8_t {
  leap_cycle,             // by the descriptor's LeapCycle
  julian_then_gregorian,  // Julian years until GREGORIAN_REFORM, Gregorian ones from it
};

struct CalendarDescriptor {
  CalendarKind kind;
  std::string_view key;         // in commands and answers
  std::string_view name;        // as an answer and the page show it
  std::string_view short_name;  // as a command may also spell it and a table heads its column
  std::string_view icu_name;    // ICU's calendar keyword
  std::array<std::string_view, 12> month_names;
  DayCount count;
  LeapCycle cycle = {};  // for DayCount::leap_cycle
};

// In the order of CalendarKind, which is the order answers list the calendars in.
inline constexpr std::array<CalendarDescriptor, 3> CALENDARS = {{
    {CalendarKind::hijri,
     "hijri",
     "هجری قمری",
     "قمری",
     "islamic-civil",
     {"محرم", "صفر", "ربیع‌الاول", "ربیع‌الثانی", "جمادی‌الاول",
      "جمادی‌الثانی", "رجب", "شعبان", "رمضان", "شوال", "ذی‌القعده", "ذی‌الحجه"},
     DayCount::leap_cycle,
     // The civil epoch, 16 July 622 Julian; 11 leap years in 30.
     {1948440, 354, 11, 3, 30, {0, 30, 59, 89, 118, 148, 177, 207, 236, 266, 295, 325}}},
    {CalendarKind::solar,
     "solar",
     "هجری شمسی",
     "شمسی",
     "persian",
     {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر", "دی", "بهمن", "اسفند"},
     DayCount::leap_cycle,
     // The arithmetic solar Hijri: 8 leap years in 33.
     {1948320, 365, 8, 21, 33, {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336}}},
    {CalendarKind::gregorian,
     "gregorian",
     "میلادی",
     "میلادی",
     "gregorian",
     {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر", "اکتبر", "نوامبر", "دسامبر"},
     DayCount::julian_then_gregorian},
}};

constexpr const CalendarDescriptor& calendar_of(CalendarKind kind) { return CALENDARS[static_cast<std::size_t>(kind)]; }
static_assert([] {
  for (std::size_t i = 0; i < CALENDARS.size(); ++i)
    if (static_cast<std::size_t>(CALENDARS[i].kind) != i) return false;
  return true;
}());

constexpr std::string_view calendar_key(CalendarKind kind) { return calendar_of(kind).key; }

// The day of 1 January 1970 is 0. Nothing when the calendar library refuses. ICU answers in the native
// build, the arithmetic in the browser's.
std::optional<std::int64_t> first_day_of_year(CalendarKind calendar, std::int32_t year);
std::optional<CalendarDate> date_of_day(CalendarKind calendar, std::int64_t day);

}  // namespace velmora
