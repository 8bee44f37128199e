// The chronogram calendars by arithmetic alone, for a build without ICU's calendars (the browser's core).
// The native build asks ICU; a test holds the two to the same answers over every year they read.
#pragma once

#include <cstdint>
#include <optional>

#include "chronogram/calendars.hpp"

namespace velmora {

std::optional<std::int64_t> arithmetic_first_day_of_year(CalendarKind calendar, std::int32_t year);
std::optional<CalendarDate> arithmetic_date_of_day(CalendarKind calendar, std::int64_t day);

// The day GREGORIAN_REFORM falls on, by the same numbering.
std::int64_t gregorian_reform_day();

}  // namespace velmora
