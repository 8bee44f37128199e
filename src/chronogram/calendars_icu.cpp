// The calendars as ICU counts them, read in universal time: the one place that asks ICU about dates.
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "chronogram/calendar_arithmetic.hpp"
#include "chronogram/calendars.hpp"

namespace velmora {

namespace {

constexpr double MS_PER_DAY = 86400000.0;

std::unique_ptr<icu::Calendar> new_calendar(const CalendarDescriptor& descriptor) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale = "@calendar=" + std::string(descriptor.icu_name);
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::createTimeZone("GMT"), icu::Locale(locale.c_str()), status));
  if (U_FAILURE(status)) return nullptr;
  if (descriptor.count == DayCount::julian_then_gregorian) {
    // ICU keeps its own reform day, and moving it with setGregorianChange misreads the Julian days before
    // it: a calendar that disagrees with the table is refused rather than moved.
    const auto* gregorian = dynamic_cast<const icu::GregorianCalendar*>(calendar.get());
    if (!gregorian || gregorian->getGregorianChange() != static_cast<UDate>(gregorian_reform_day()) * MS_PER_DAY)
      return nullptr;
  }
  return calendar;
}

// Making a calendar costs far more than reading one, and a search reads thousands of years.
icu::Calendar* icu_calendar(CalendarKind kind) {
  thread_local std::array<std::unique_ptr<icu::Calendar>, CALENDARS.size()> calendars;
  std::unique_ptr<icu::Calendar>& slot = calendars[static_cast<std::size_t>(kind)];
  if (!slot) slot = new_calendar(calendar_of(kind));
  return slot.get();
}

}  // namespace

std::optional<std::int64_t> first_day_of_year(CalendarKind kind, std::int32_t year) {
  icu::Calendar* calendar = icu_calendar(kind);
  if (!calendar) return std::nullopt;
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, year);
  calendar->set(UCAL_MONTH, 0);
  calendar->set(UCAL_DATE, 1);
  UErrorCode status = U_ZERO_ERROR;
  const UDate time = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(time / MS_PER_DAY + 0.5));
}

std::optional<CalendarDate> date_of_day(CalendarKind kind, std::int64_t day) {
  icu::Calendar* calendar = icu_calendar(kind);
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(static_cast<UDate>(day) * MS_PER_DAY, status);
  const CalendarDate date{calendar->get(UCAL_EXTENDED_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                          calendar->get(UCAL_DATE, status)};
  if (U_FAILURE(status)) return std::nullopt;
  return date;
}

}  // namespace velmora
