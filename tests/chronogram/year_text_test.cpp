// Years as people type them.
#include "chronogram/year_text.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ChronogramYear, TypedYearsInAnyDigitsWithinTheCalendars) {
  struct Case {
    std::string text;
    std::int64_t year;  // 0: refused
    std::string says;
  };
  const std::vector<Case> cases = {
      {"791", 791, ""},        {"۷۹۱", 791, ""},          {"٧٩١", 791, ""},
      {" ۱۴۰۳ ", 1403, ""},    {"9999", 9999, ""},        {"", 0, "وارد کن"},
      {"0", 0, "۱ تا ۹۹۹۹"},   {"10000", 0, "۱ تا ۹۹۹۹"}, {"-5", 0, "منفی"},
      {"−۷۹۱", 0, "منفی"},     {"791.5", 0, "اعشاری"},    {"۷۹۱٫۰", 0, "اعشاری"},
      {"۷۹۱ق", 0, "عدد نیست"}, {"7-91", 0, "عدد نیست"},   {std::string(40, '9'), 0, "بسیار بزرگ"},
  };
  for (const Case& c : cases) {
    const Result<std::int64_t> year = read_year(c.text, "سال");
    if (c.year) {
      ASSERT_TRUE(year.ok()) << c.text << year.error();
      EXPECT_EQ(year.value(), c.year);
    } else {
      ASSERT_FALSE(year.ok()) << c.text;
      EXPECT_NE(year.error().find(c.says), std::string::npos) << c.text << ": " << year.error();
    }
  }
}

}  // namespace
}  // namespace velmora
