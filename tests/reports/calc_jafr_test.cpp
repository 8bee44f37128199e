// Tests of the jafr jame' table report: reading the input, both placements, the letters.
#include "reports/calc_jafr.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

std::string first_line(const std::string& report) { return report.substr(0, report.find('\n')); }

struct GoldenCase {
  const char* input;
  const char* fixture;
};

class CalcJafrGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(CalcJafrGolden, MatchesReviewedReport) {
  EXPECT_EQ(calc_jafr(GetParam().input), fixture(std::string("reports/") + GetParam().fixture));
}

INSTANTIATE_TEST_SUITE_P(EdgeNumbers, CalcJafrGolden,
                         testing::Values(GoldenCase{"3135", "calc_jafr_3135.txt"},
                                         GoldenCase{" +3135\t", "calc_jafr_3135.txt"},
                                         // A Persian keyboard's digits give the very same report.
                                         GoldenCase{"۳۱۳۵", "calc_jafr_3135.txt"},
                                         GoldenCase{"٣١٣٥", "calc_jafr_3135.txt"}, GoldenCase{"0", "calc_jafr_0.txt"},
                                         GoldenCase{"4294967295", "calc_jafr_4294967295.txt"},
                                         // One past the 32-bit range is read as letters, and digits are no letters.
                                         GoldenCase{"4294967296", "calc_jafr_0.txt"},
                                         GoldenCase{"؟", "calc_jafr_0.txt"}, GoldenCase{"-7", "calc_jafr_0.txt"}));

TEST(CalcJafr, BlankInputIsTheDashAlone) {
  for (const char* blank : {"", "   ", "\t\n", "\u00a0\u2003"}) {
    EXPECT_EQ(calc_jafr(blank), "—") << '[' << blank << ']';
  }
}

struct NumberCase {
  const char* input;
  std::uint32_t number;
};

class CalcJafrNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(CalcJafrNumber, ReadsNumberOrKabirOfTheRawText) {
  EXPECT_EQ(first_line(calc_jafr(GetParam().input)), "عدد: " + std::to_string(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(Inputs, CalcJafrNumber,
                         testing::Values(NumberCase{"+15", 15}, NumberCase{"007", 7}, NumberCase{"  27  ", 27},
                                         NumberCase{"99999999999999999999999", 0}, NumberCase{"+", 0},
                                         NumberCase{"-", 0}, NumberCase{"++5", 0}, NumberCase{"-5", 0},
                                         // Persian and Arabic-Indic digits read as the number, mixed or not.
                                         NumberCase{"۱۲", 12}, NumberCase{"١٢", 12}, NumberCase{"۳1٣5", 3135},
                                         NumberCase{"-۵", 0}, NumberCase{"۴۲۹۴۹۶۷۲۹۶", 0}, NumberCase{"12 34", 0},
                                         NumberCase{"علی", 110},
                                         // Not normalised: Arabic ye, kaf and teh marbuta are worth nothing.
                                         NumberCase{"علي", 100}, NumberCase{"كة", 0},
                                         // The value folding still applies: آ as ا, پ as ب, گ as ک.
                                         NumberCase{"آب", 3}, NumberCase{"پدر", 206}, NumberCase{"گ", 20},
                                         NumberCase{"عَلی", 110}, NumberCase{"12علی", 110}, NumberCase{"\xff\xfe", 0}));

struct PlaceCase {
  std::uint32_t n;
  std::uint32_t base;
  JafrCoordinates first;
  JafrCoordinates second;
};

class JafrPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(JafrPlace, BothReadings) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(jafr_base(c.n), c.base);
  EXPECT_EQ(jafr_method1(c.n), c.first);
  EXPECT_EQ(jafr_method2(c.n), c.second);
}

// {jozv, safhe, satr, khane}
INSTANTIATE_TEST_SUITE_P(
    Numbers, JafrPlace,
    testing::Values(PlaceCase{0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}}, PlaceCase{1, 1, {1, 1, 1, 1}, {1, 2, 1, 2}},
                    PlaceCase{27, 27, {1, 27, 1, 7}, {1, 28, 1, 4}}, PlaceCase{28, 28, {2, 1, 1, 8}, {2, 1, 1, 1}},
                    PlaceCase{110, 110, {4, 26, 1, 28}, {4, 27, 1, 3}},
                    PlaceCase{783, 783, {28, 27, 7, 28}, {28, 28, 7, 4}}, PlaceCase{784, 0, {1, 1, 8, 1}, {1, 1, 8, 1}},
                    PlaceCase{3135, 783, {28, 27, 28, 28}, {28, 28, 28, 4}},
                    PlaceCase{3136, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
                    PlaceCase{4294967295u, 479, {18, 3, 19, 8}, {18, 4, 19, 4}}));

TEST(CalcJafr, LettersFollowTheFirstReading) {
  // علی: jozv 4, safhe 26, satr 1, khane 28.
  const std::string report = calc_jafr("علی");
  const std::string tail = report.substr(report.find("─── تفسیر حروف ───\n"));
  EXPECT_EQ(tail,
            "─── تفسیر حروف ───\n"
            "جزو = 4 → د\n"
            "صفحه = 26 → ض\n"
            "سطر = 1 → ا\n"
            "خانه = 28 → غ\n");
}

// "A number or a word" as wafq and number_to_letters read it: what the table's own reading would take as 0
// or as another number is refused with its reason.
TEST(NumberOrKabirValue, DigitSetsLettersAndRefusals) {
  const std::string blank = "یک عدد یا واژه وارد کن.";
  const std::string too_large = "این عدد بزرگ\u200cتر از ۴٬۲۹۴٬۹۶۷٬۲۹۵ است؛ عددی کوچک\u200cتر وارد کن.";
  const std::string negative = "عدد منفی پذیرفته نمی\u200cشود؛ یک عدد درست و مثبت وارد کن.";
  const std::string decimal = "عدد اعشاری پذیرفته نمی\u200cشود؛ یک عدد درست و بدون ممیز وارد کن.";
  const std::string no_letters = "هیچ حرفی از حروف ابجد در ورودی نیست؛ این نویسه\u200cها شمرده نمی\u200cشوند: ";
  struct Case {
    std::string_view input;
    std::optional<std::uint32_t> value;
    std::string error;
  };
  const Case cases[] = {
      {"786", 786, ""},
      {"  ۷۸۶ ", 786, ""},  // Persian digits
      {"٧٨٦", 786, ""},     // Arabic-Indic digits
      {"۱2٣", 123, ""},     // mixed sets still make one number
      {"+15", 15, ""},
      {"0", 0, ""},
      {"4294967295", 4294967295u, ""},
      {"محمد", 92, ""},
      {"محمد 12", 92, ""},  // letters count, the digits beside them do not
      {"4294967296", std::nullopt, too_large},
      {"123456789012345", std::nullopt, too_large},
      {"+۹۹۹۹۹۹۹۹۹۹۹", std::nullopt, too_large},
      {"-7", std::nullopt, negative},
      {"-۷.۵", std::nullopt, negative},
      {"12.5", std::nullopt, decimal},
      {"۱۲٫۵", std::nullopt, decimal},
      {"hello", std::nullopt, no_letters + "h e l o"},
      {"12 34", std::nullopt, no_letters + "1 2 3 4"},
      {"1.2.3", std::nullopt, no_letters + "1 . 2 3"},
      {"", std::nullopt, blank},
      {" \t\n", std::nullopt, blank},
  };
  for (const auto& c : cases) {
    const Result<std::uint32_t> read = number_or_kabir_value(c.input);
    ASSERT_EQ(read.ok(), c.value.has_value()) << c.input;
    if (read) {
      EXPECT_EQ(read.value(), *c.value) << c.input;
    } else {
      EXPECT_EQ(read.error(), c.error) << c.input;
      EXPECT_EQ(read.code(), ErrorCode::invalid_input) << c.input;
    }
  }
}

}  // namespace
}  // namespace velmora
