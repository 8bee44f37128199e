// A year of one calendar read as the days it spans in every calendar.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "chronogram/calendars.hpp"
#include "support/result.hpp"

namespace velmora {

// {calendar, year, spans: [{calendar, name, first: {year, month, day, monthName, julian?}, last: {...},
// beforeEpoch?}, ...]}: the year's first and last day in each calendar, the stated calendar first.
Result<nlohmann::json> year_reading(std::int64_t year, CalendarKind calendar);

// {hijri: [first, last], ...}: the years of each calendar the year `value` of `calendar` overlaps; null when
// the calendars cannot read it.
nlohmann::json overlapped_years(std::uint64_t value, CalendarKind calendar);

}  // namespace velmora
