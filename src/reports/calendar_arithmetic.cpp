// Day counts of the tabular Hijri (civil epoch, 16 July 622 Julian), the arithmetic solar Hijri and the
// Gregorian calendar with Julian dates before 15 October 1582, through Julian day numbers.
#include "reports/calendar_arithmetic.hpp"

#include <array>

namespace velmora {

namespace {

constexpr std::int64_t UNIX_EPOCH_JDN = 2440588;         // 1 January 1970
constexpr std::int64_t GREGORIAN_CUTOVER_JDN = 2299161;  // 15 October 1582
constexpr std::int64_t HIJRI_EPOCH_JDN = 1948440;
constexpr std::int64_t SOLAR_EPOCH_JDN = 1948320;
// The algorithms below hold for Julian day numbers above zero, far before any year a chronogram reads.
constexpr std::int32_t FIRST_YEAR = -4000;
constexpr std::int32_t LAST_YEAR = 1000000;

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t jdn_of_gregorian(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + floor_div(yy, 4) - floor_div(yy, 100) + floor_div(yy, 400) - 32045;
}

std::int64_t jdn_of_julian(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + floor_div(yy, 4) - 32083;
}

CalendarDate western_of_jdn(std::int64_t jdn) {
  std::int64_t c = 0, century_years = 0;
  if (jdn >= GREGORIAN_CUTOVER_JDN) {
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

// Month starts of the two Hijri calendars, days after the year's first day.
constexpr std::array<std::int64_t, 12> HIJRI_MONTHS = {0, 30, 59, 89, 118, 148, 177, 207, 236, 266, 295, 325};
constexpr std::array<std::int64_t, 12> SOLAR_MONTHS = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};

std::int64_t first_jdn(CalendarKind calendar, std::int64_t year) {
  switch (calendar) {
    case CalendarKind::hijri: return HIJRI_EPOCH_JDN + (year - 1) * 354 + floor_div(3 + 11 * year, 30);
    case CalendarKind::solar: return SOLAR_EPOCH_JDN + 365 * (year - 1) + floor_div(8 * year + 21, 33);
    case CalendarKind::gregorian: return year <= 1582 ? jdn_of_julian(year, 1, 1) : jdn_of_gregorian(year, 1, 1);
  }
  return 0;
}

}  // namespace

std::optional<std::int64_t> arithmetic_first_day_of_year(CalendarKind calendar, std::int32_t year) {
  if (year < FIRST_YEAR || year > LAST_YEAR) return std::nullopt;
  return first_jdn(calendar, year) - UNIX_EPOCH_JDN;
}

std::optional<CalendarDate> arithmetic_date_of_day(CalendarKind calendar, std::int64_t day) {
  const std::int64_t jdn = day + UNIX_EPOCH_JDN;
  if (jdn < first_jdn(calendar, FIRST_YEAR) || jdn >= first_jdn(calendar, LAST_YEAR)) return std::nullopt;
  if (calendar == CalendarKind::gregorian) return western_of_jdn(jdn);
  // A year's first day is known exactly; the estimate is off by at most one either way.
  const double year_days = calendar == CalendarKind::hijri ? 10631.0 / 30.0 : 365.2424;
  const std::int64_t epoch = calendar == CalendarKind::hijri ? HIJRI_EPOCH_JDN : SOLAR_EPOCH_JDN;
  std::int64_t year = static_cast<std::int64_t>(static_cast<double>(jdn - epoch) / year_days) + 1;
  while (first_jdn(calendar, year) > jdn) --year;
  while (first_jdn(calendar, year + 1) <= jdn) ++year;
  const std::int64_t in_year = jdn - first_jdn(calendar, year);
  const auto& months = calendar == CalendarKind::hijri ? HIJRI_MONTHS : SOLAR_MONTHS;
  std::size_t month = months.size() - 1;
  while (months[month] > in_year) --month;
  return CalendarDate{static_cast<std::int32_t>(year), static_cast<std::int32_t>(month + 1),
                      static_cast<std::int32_t>(in_year - months[month] + 1)};
}

}  // namespace velmora
