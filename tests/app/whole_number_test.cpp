// Whole numbers of our own commands as people and scripts give them: JSON numbers and digits of any script
// alike, every other form refused with its code and a sentence that says what is wrong.
#include "app/whole_number.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

TEST(WholeNumber, NumbersAndDigitsAlikeWithinTheRange) {
  const WholeRange years{1, 9999, "سال"};
  struct Case {
    json given;
    std::int64_t value;  // 0: refused
    ErrorCode code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"791", 791, {}, ""},
      {"۷۹۱", 791, {}, ""},
      {"٧٩١", 791, {}, ""},
      {"۷9١", 791, {}, ""},
      {" ۱۴۰۳ ", 1403, {}, ""},
      {"9999", 9999, {}, ""},
      {791, 791, {}, ""},
      {json(791u), 791, {}, ""},
      {1, 1, {}, ""},
      {"0", 0, ErrorCode::invalid_input, "از ۱ تا ۹۹۹۹"},
      {"10000", 0, ErrorCode::invalid_input, "بیرون از بازه"},
      {10000, 0, ErrorCode::invalid_input, "بیرون از بازه"},
      {0, 0, ErrorCode::invalid_input, "بیرون از بازه"},
      {"-5", 0, ErrorCode::invalid_input, "منفی"},
      {-5, 0, ErrorCode::invalid_input, "منفی"},
      {"−۷۹۱", 0, ErrorCode::invalid_input, "منفی"},
      {"791.5", 0, ErrorCode::invalid_input, "اعشاری"},
      {"۷۹۱٫۰", 0, ErrorCode::invalid_input, "اعشاری"},
      {791.5, 0, ErrorCode::invalid_input, "اعشاری"},
      {791.0, 0, ErrorCode::invalid_input, "اعشاری"},
      {"۷۹۱ق", 0, ErrorCode::invalid_input, "عدد نیست"},
      {"7-91", 0, ErrorCode::invalid_input, "عدد نیست"},
      {std::string(40, '9'), 0, ErrorCode::invalid_input, "بسیار بزرگ"},
      {true, 0, ErrorCode::bad_argument, "سال باید"},
      {json::array({791}), 0, ErrorCode::bad_argument, "سال باید"},
      {json::object(), 0, ErrorCode::bad_argument, "سال باید"},
  };
  for (const Case& c : cases) {
    const Result<std::int64_t> read = read_whole(c.given, years);
    if (c.value) {
      ASSERT_TRUE(read.ok()) << c.given.dump() << read.error();
      EXPECT_EQ(read.value(), c.value) << c.given.dump();
    } else {
      ASSERT_FALSE(read.ok()) << c.given.dump();
      EXPECT_EQ(read.code(), c.code) << c.given.dump();
      EXPECT_NE(read.error().find(c.says), std::string::npos) << c.given.dump() << ": " << read.error();
      EXPECT_EQ(read.error().rfind("سال", 0), 0u) << "names what it reads: " << read.error();
    }
  }
}

}  // namespace
}  // namespace velmora
