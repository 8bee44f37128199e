#include "chronogram/year_reading.hpp"

#include <array>
#include <tuple>

#include "chronogram/year_range.hpp"

namespace velmora {

namespace {

using nlohmann::json;

struct YearSpan {
  std::array<CalendarDate, CALENDARS.size()> first;  // by calendar
  std::array<CalendarDate, CALENDARS.size()> last;
};

Result<YearSpan> span_of(std::int64_t year, CalendarKind calendar) {
  const auto begin = first_day_of_year(calendar, static_cast<std::int32_t>(year));
  const auto next = first_day_of_year(calendar, static_cast<std::int32_t>(year + 1));
  if (!begin || !next) return failure(ErrorCode::internal, "تقویم‌ها در دسترس نیستند");
  YearSpan span{};
  for (const CalendarDescriptor& other : CALENDARS) {
    const auto first = date_of_day(other.kind, *begin);
    const auto last = date_of_day(other.kind, *next - 1);
    if (!first || !last) return failure(ErrorCode::internal, "تقویم‌ها در دسترس نیستند");
    span.first[static_cast<std::size_t>(other.kind)] = *first;
    span.last[static_cast<std::size_t>(other.kind)] = *last;
  }
  return span;
}

bool before_gregorian_reform(const CalendarDate& d) {
  return std::tie(d.year, d.month, d.day) <
         std::tie(GREGORIAN_REFORM.year, GREGORIAN_REFORM.month, GREGORIAN_REFORM.day);
}

json date_json(const CalendarDescriptor& calendar, const CalendarDate& d) {
  json out{{"year", d.year},
           {"month", d.month},
           {"day", d.day},
           {"monthName", calendar.month_names[static_cast<std::size_t>(d.month - 1) % 12]}};
  if (calendar.count == DayCount::julian_then_gregorian && before_gregorian_reform(d)) out["julian"] = true;
  return out;
}

json span_json(const CalendarDescriptor& calendar, const YearSpan& span) {
  const CalendarDate& first = span.first[static_cast<std::size_t>(calendar.kind)];
  const CalendarDate& last = span.last[static_cast<std::size_t>(calendar.kind)];
  json entry{{"calendar", calendar.key},
             {"name", calendar.name},
             {"first", date_json(calendar, first)},
             {"last", date_json(calendar, last)}};
  if (first.year < 1) entry["beforeEpoch"] = true;
  return entry;
}

}  // namespace

Result<nlohmann::json> year_reading(std::int64_t year, CalendarKind calendar) {
  if (const Result<std::int64_t> checked = checked_year(year, "سال"); !checked) return checked.failure();
  const Result<YearSpan> span = span_of(year, calendar);
  if (!span) return span.failure();
  json spans = json::array();
  spans.push_back(span_json(calendar_of(calendar), span.value()));
  for (const CalendarDescriptor& other : CALENDARS)
    if (other.kind != calendar) spans.push_back(span_json(other, span.value()));
  return json{{"calendar", calendar_key(calendar)}, {"year", year}, {"spans", std::move(spans)}};
}

nlohmann::json overlapped_years(std::uint64_t value, CalendarKind calendar) {
  const Result<YearSpan> span = span_of(static_cast<std::int64_t>(value), calendar);
  if (!span) return nullptr;
  json out = json::object();
  for (const CalendarDescriptor& c : CALENDARS) {
    const auto at = static_cast<std::size_t>(c.kind);
    out[c.key] = {span.value().first[at].year, span.value().last[at].year};
  }
  return out;
}

}  // namespace velmora
