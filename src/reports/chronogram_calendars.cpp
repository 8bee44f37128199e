// ICU's islamic-civil (the tabular Hijri), persian and gregorian calendars, read in universal time.
#include "reports/chronogram_calendars.hpp"

#include <array>
#include <cmath>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace velmora {

namespace {

// Converts between calendar dates and day numbers through ICU, taking midnight GMT as the start of
// a day. Both public functions borrow the same per-thread calendar from calendar_of and overwrite
// its state, so each sets the calendar before reading it and turns an ICU failure into an empty
// result.
constexpr double MS_PER_DAY = 86400000.0;

// Making a calendar costs far more than reading one, and a search reads thousands of years.
icu::Calendar* calendar_of(CalendarKind kind) {
  // One set per thread, because setting or reading an ICU calendar changes it. The slots keep
  // ownership of what is returned.
  thread_local std::array<std::unique_ptr<icu::Calendar>, 3> calendars;
  std::unique_ptr<icu::Calendar>& slot = calendars[static_cast<std::size_t>(kind)];
  if (!slot) {
    // Indexed by the CalendarKind value, so the order must stay hijri, solar, gregorian.
    static constexpr std::array<const char*, 3> LOCALES = {"@calendar=islamic-civil", "@calendar=persian",
                                                           "@calendar=gregorian"};
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("GMT"),
                                             icu::Locale(LOCALES[static_cast<std::size_t>(kind)]), status));
    if (U_FAILURE(status)) slot.reset();
  }
  return slot.get();
}

}  // namespace

std::optional<std::int64_t> first_day_of_year(CalendarKind kind, std::int32_t year) {
  icu::Calendar* calendar = calendar_of(kind);
  if (!calendar) return std::nullopt;
  // Drops what the previous call left, time of day included, so the result is midnight.
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, year);
  calendar->set(UCAL_MONTH, 0);
  calendar->set(UCAL_DATE, 1);
  UErrorCode status = U_ZERO_ERROR;
  const UDate time = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  // Rounds to the nearest day, also before 1970: -86400000 ms gives floor(-0.5) = -1.
  return static_cast<std::int64_t>(std::floor(time / MS_PER_DAY + 0.5));
}

std::optional<CalendarDate> date_of_day(CalendarKind kind, std::int64_t day) {
  icu::Calendar* calendar = calendar_of(kind);
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(static_cast<UDate>(day) * MS_PER_DAY, status);
  // ICU counts months from 0.
  const CalendarDate date{calendar->get(UCAL_EXTENDED_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                          calendar->get(UCAL_DATE, status)};
  if (U_FAILURE(status)) return std::nullopt;
  return date;
}

}  // namespace velmora
