// The arithmetic calendars the browser's core uses must read every day as ICU's calendars do.
#include "chronogram/calendar_arithmetic.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CalendarArithmetic, FirstDaysOfEveryYearMatchIcu) {
  for (CalendarKind calendar : {CalendarKind::hijri, CalendarKind::solar, CalendarKind::gregorian}) {
    for (std::int32_t year = -50; year <= 10000; ++year) {
      ASSERT_EQ(arithmetic_first_day_of_year(calendar, year), first_day_of_year(calendar, year))
          << static_cast<int>(calendar) << " " << year;
    }
  }
}

// Every day from 500 CE to 2500 CE, and those around the Julian-Gregorian cutover day by day.
TEST(CalendarArithmetic, EveryDayReadsAsIcuReadsIt) {
  const std::int64_t from = *first_day_of_year(CalendarKind::gregorian, 500);
  const std::int64_t to = *first_day_of_year(CalendarKind::gregorian, 2500);
  for (CalendarKind calendar : {CalendarKind::hijri, CalendarKind::solar, CalendarKind::gregorian}) {
    for (std::int64_t day = from; day < to; ++day) {
      const auto mine = arithmetic_date_of_day(calendar, day);
      const auto icu = date_of_day(calendar, day);
      ASSERT_TRUE(mine && icu) << day;
      ASSERT_EQ(mine->year, icu->year) << static_cast<int>(calendar) << " day " << day;
      ASSERT_EQ(mine->month, icu->month) << static_cast<int>(calendar) << " day " << day;
      ASSERT_EQ(mine->day, icu->day) << static_cast<int>(calendar) << " day " << day;
    }
  }
}

}  // namespace
}  // namespace velmora
