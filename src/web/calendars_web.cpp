// The browser's core reads chronogram years by arithmetic, held to ICU's answers by the native tests.
#include "chronogram/calendar_arithmetic.hpp"

namespace velmora {

std::optional<std::int64_t> first_day_of_year(CalendarKind calendar, std::int32_t year) {
  return arithmetic_first_day_of_year(calendar, year);
}

std::optional<CalendarDate> date_of_day(CalendarKind calendar, std::int64_t day) {
  return arithmetic_date_of_day(calendar, day);
}

}  // namespace velmora
