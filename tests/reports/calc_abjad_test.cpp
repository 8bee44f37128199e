// Tests of the calculation report: its own sections, reviewed golden files, and where the phase blocks go.
#include "reports/calc_abjad.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "abjad/normalize.hpp"
#include "reports/erab.hpp"
#include "reports/jafr_kamel.hpp"
#include "reports/madakhel.hpp"
#include "reports/porsesh.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using test::field;
using test::fixture;
using test::has_line;
using test::repeated;
using test::section_line;

TEST(CalcAbjadReport, BlankInputIsADash) {
  for (const char* input : {"", "   ", "\t\n ", "\u00a0\u2003"}) EXPECT_EQ(calc_abjad_report(input), "—") << input;
}

struct Golden {
  const char* input;
  const char* fixture;
};

// Each fixture holds the whole report, written by scripts/update-goldens and reviewed line by line.
TEST(CalcAbjadReport, GoldenReports) {
  const Golden cases[] = {
      {"محمد", "calc_abjad_mohammad.txt"},
      {"123", "calc_abjad_digits.txt"},
      {"ب", "calc_abjad_one_letter.txt"},
      {"آب و پدر x", "calc_abjad_phrase.txt"},
  };
  for (const Golden& golden : cases)
    EXPECT_EQ(calc_abjad_report(golden.input), fixture(std::string("reports/") + golden.fixture)) << golden.fixture;
}

TEST(CalcAbjadReport, DigitsOnlyStillGiveTheWholeReport) {
  const std::string report = calc_abjad_report("123");
  EXPECT_TRUE(has_line(report, "ورودی: "));
  EXPECT_TRUE(has_line(report, "طرح 9: 0 → غ"));
  EXPECT_TRUE(has_line(report, "[0]"));
  // The letter table keeps only its header row, and phase 1 is a bare dash.
  EXPECT_NE(report.find("سعد\u200cنحس\n\n—"), std::string::npos);
  // Phases 2 to 5 are left out; the question methods still read the raw input.
  EXPECT_EQ(report.find("فاز ۲"), std::string::npos);
  EXPECT_EQ(report.find("فاز ۳"), std::string::npos);
}

TEST(CalcAbjadReport, Mohammad) {
  const std::string report = calc_abjad_report("محمد");
  // Only four systems are listed; ayqagh and avilmana belong to phase 4.
  EXPECT_NE(report.find("─── مقادیر ابجد ───\nابجد کبیر: 92\nابجد وضعی: 38\nابتث: 62\nاهطم: 53\n\n─── طرح"),
            std::string::npos);
  for (const char* line : {"طرح 28: 8 → ح", "[92, 11, 2]", "م | 40 | 13 | آتشی | شمس | نورانی | کرسی | ممتزج",
                           "د | 4 | 4 | خاکی | زحل | ظلمانی | کرسی | —"}) {
    EXPECT_TRUE(has_line(report, line)) << line;
  }
}

TEST(CalcAbjadReport, SameReportForEquivalentInputs) {
  // Arabic ye and kaf fold onto the Persian letters; spaces and marks vanish.
  EXPECT_EQ(calc_abjad_report("علي كاظم"), calc_abjad_report("علی کاظم"));
  EXPECT_EQ(calc_abjad_report("  علی رضا "), calc_abjad_report("علیرضا"));
  EXPECT_EQ(calc_abjad_report("مُحَمَّد"), calc_abjad_report("محمد"));
}

TEST(CalcAbjadReport, PhasesInOrder) {
  const std::string report = calc_abjad_report("علی");
  std::size_t previous = 0;
  for (const char* title :
       {"━━━ فاز ۱: ", "━━━ فاز ۱ (بخش ۲)", "━━━ فاز ۲", "━━━ فاز ۳", "━━━ فاز ۴", "━━━ فاز ۵", "━━━ فاز ۶"}) {
    const std::size_t at = report.find(title);
    ASSERT_NE(at, std::string::npos) << title;
    EXPECT_GT(at, previous) << title;
    previous = at;
  }
  // Phase 1 follows the letter table's empty line directly.
  EXPECT_NE(report.find("\n\n━━━ فاز ۱: "), std::string::npos);
  EXPECT_EQ(report.find("\n\n\n━━━ فاز ۱: "), std::string::npos);
}

TEST(CalcAbjadReport, LongInput) {
  std::string input;
  for (int i = 0; i < 2500; ++i) input += "محمد";
  const std::string report = calc_abjad_report(input);
  EXPECT_TRUE(has_line(report, "تعداد حروف: 10000"));
  EXPECT_TRUE(has_line(report, "ابجد کبیر: 230000"));
  EXPECT_TRUE(has_line(report, "حروف یکتا: محد"));
}

}  // namespace
}  // namespace velmora
