// Day counts of the calendars as their descriptors give them, through Julian day numbers.
#include "chronogram/calendar_arithmetic.hpp"

namespace velmora {

namespace {

constexpr std::int64_t UNIX_EPOCH_JDN = 2440588;  // 1 January 1970
// The algorithms below hold for Julian day numbers above zero, far before any year a chronogram reads.
constexpr std::int32_t FIRST_YEAR = -4000;
constexpr std::int32_t LAST_YEAR = 1000000;

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr std::int64_t jdn_of_gregorian(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + floor_div(yy, 4) - floor_div(yy, 100) + floor_div(yy, 400) - 32045;
}

constexpr std::int64_t jdn_of_julian(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + floor_div(yy, 4) - 32083;
}

constexpr std::int64_t REFORM_JDN =
    jdn_of_gregorian(GREGORIAN_REFORM.year, GREGORIAN_REFORM.month, GREGORIAN_REFORM.day);

CalendarDate western_of_jdn(std::int64_t jdn) {
  std::int64_t c = 0, century_years = 0;
  if (jdn >= REFORM_JDN) {
    const std::int64_t a = jdn + 32044, b = (4 * a + 3) / 146097;
    c = a - 146097 * b / 4;
    century_years = 100 * b;
  } else {
    c = jdn + 32082;
  }
  const std::int64_t d = (4 * c + 3) / 1461, e = c - 1461 * d / 4, m = (5 * e + 2) / 153;
  return {static_cast<std::int32_t>(century_years + d - 4800 + m / 10),
          static_cast<std::int32_t>(m + 3 - 12 * (m / 10)), static_cast<std::int32_t>(e - (153 * m + 2) / 5 + 1)};
}

std::int64_t first_jdn(const CalendarDescriptor& calendar, std::int64_t year) {
  switch (calendar.count) {
    case DayCount::leap_cycle: {
      const LeapCycle& c = calendar.cycle;
      return c.epoch_jdn + (year - 1) * c.common_days +
             floor_div(c.cycle_leap_days * year + c.cycle_offset, c.cycle_years);
    }
    case DayCount::julian_then_gregorian:
      return year <= GREGORIAN_REFORM.year ? jdn_of_julian(year, 1, 1) : jdn_of_gregorian(year, 1, 1);
  }
  return 0;
}

CalendarDate cycle_date_of_jdn(const CalendarDescriptor& calendar, std::int64_t jdn) {
  const LeapCycle& c = calendar.cycle;
  // A year's first day is known exactly; the estimate from the mean year is corrected to it.
  const double year_days =
      static_cast<double>(c.common_days) + static_cast<double>(c.cycle_leap_days) / static_cast<double>(c.cycle_years);
  std::int64_t year = static_cast<std::int64_t>(static_cast<double>(jdn - c.epoch_jdn) / year_days) + 1;
  while (first_jdn(calendar, year) > jdn) --year;
  while (first_jdn(calendar, year + 1) <= jdn) ++year;
  const std::int64_t in_year = jdn - first_jdn(calendar, year);
  std::size_t month = c.month_starts.size() - 1;
  while (c.month_starts[month] > in_year) --month;
  return CalendarDate{static_cast<std::int32_t>(year), static_cast<std::int32_t>(month + 1),
                      static_cast<std::int32_t>(in_year - c.month_starts[month] + 1)};
}

}  // namespace

std::optional<std::int64_t> arithmetic_first_day_of_year(CalendarKind calendar, std::int32_t year) {
  if (year < FIRST_YEAR || year > LAST_YEAR) return std::nullopt;
  return first_jdn(calendar_of(calendar), year) - UNIX_EPOCH_JDN;
}

std::optional<CalendarDate> arithmetic_date_of_day(CalendarKind kind, std::int64_t day) {
  const CalendarDescriptor& calendar = calendar_of(kind);
  const std::int64_t jdn = day + UNIX_EPOCH_JDN;
  if (jdn < first_jdn(calendar, FIRST_YEAR) || jdn >= first_jdn(calendar, LAST_YEAR)) return std::nullopt;
  switch (calendar.count) {
    case DayCount::leap_cycle: return cycle_date_of_jdn(calendar, jdn);
    case DayCount::julian_then_gregorian: return western_of_jdn(jdn);
  }
  return std::nullopt;
}

std::int64_t gregorian_reform_day() { return REFORM_JDN - UNIX_EPOCH_JDN; }

}  // namespace velmora
