// Tests of the arithmetic analysis report of a word's kabir value.
#include "reports/tahlil_riyazi.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

// The lines of the sub-section titled `title`, up to the empty line that ends it
// (or the end of the report).
std::vector<std::string> section_lines(const std::string& report, const std::string& title) {
  std::vector<std::string> lines;
  const std::string heading = "── " + title + " ──\n";
  const std::size_t at = report.find(heading);
  if (at == std::string::npos) return {"<missing section " + title + ">"};
  std::istringstream in(report.substr(at + heading.size()));
  for (std::string line; std::getline(in, line) && !line.empty();) lines.push_back(line);
  return lines;
}

TEST(TahlilRiyazi, GoldenReports) {
  EXPECT_EQ(tahlil_riyazi("محمد"), fixture("reports/tahlil_riyazi_mohammad.txt"));
  // Arabic marks and the surrounding spaces do not change the word.
  EXPECT_EQ(tahlil_riyazi("  مُحَمَّد\n"), fixture("reports/tahlil_riyazi_mohammad.txt"));
  EXPECT_EQ(tahlil_riyazi("123"), fixture("reports/tahlil_riyazi_letterless.txt"));
  // 2491/160 = 15.56875 exactly: the printed ratio rounds the exact value, half to even.
  EXPECT_EQ(tahlil_riyazi("شترمرغشان"), fixture("reports/tahlil_riyazi_tie.txt"));
}

TEST(TahlilRiyazi, BlankInputGivesNothing) {
  for (const char* blank : {"", " ", "\n\t ", "\u00a0"}) {
    EXPECT_EQ(tahlil_riyazi(blank), "") << '[' << blank << ']';
  }
}

struct AnalysisCase {
  std::string input;
  std::vector<std::string> divisors;
  std::vector<std::string> prime;
  std::vector<std::string> ratio;
  std::vector<std::string> square;
  std::vector<std::string> digits;
};

class TahlilRiyaziSections : public testing::TestWithParam<AnalysisCase> {};

TEST_P(TahlilRiyaziSections, EachSection) {
  const AnalysisCase& c = GetParam();
  const std::string report = tahlil_riyazi(c.input);
  EXPECT_EQ(section_lines(report, "بخش\u200cپذیری"), c.divisors);
  EXPECT_EQ(section_lines(report, "عدد اول؟"), c.prime);
  EXPECT_EQ(section_lines(report, "تناسب طلایی"), c.ratio);
  EXPECT_EQ(section_lines(report, "مربع کامل"), c.square);
  EXPECT_EQ(section_lines(report, "ارقام و الگو"), c.digits);
}

const std::string NONE_DIVIDES = "هیچ\u200cکدام از بخش\u200cکننده\u200cهای رایج";
const std::string NOT_SQUARE = "مربع کامل نیست";
const std::string NO_PATTERN = "الگوی خاصی ندارد";
const std::string NEAR_PHI = "⚠ نزدیک به φ (فی) است!";

std::string divisible(const std::string& list) { return "بخش\u200cپذیر بر: " + list; }

INSTANTIATE_TEST_SUITE_P(Words, TahlilRiyaziSections,
                         testing::Values(
                             // K 110, V 38.
                             AnalysisCase{"علی",
                                          {divisible("[2, 5, 11]")},
                                          {"110 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 2.8947"},
                                          {NOT_SQUARE},
                                          {"ارقام: [1, 1, 0]", "ریشه رقمی: 2", "الگوها: نزولی"}},
                             // K 1, V 1.
                             AnalysisCase{"ا",
                                          {NONE_DIVIDES},
                                          {"1 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.0000"},
                                          {"1 = 1² ✓"},
                                          {"ارقام: [1]", "ریشه رقمی: 1", NO_PATTERN}},
                             // K 73, V 19: the last common divisor alone, and prime.
                             AnalysisCase{"عج",
                                          {divisible("[73]")},
                                          {"73 عدد اول است ✓"},
                                          {"نسبت کبیر/وضعی = 3.8421"},
                                          {NOT_SQUARE},
                                          {"ارقام: [7, 3]", "ریشه رقمی: 1", "الگوها: نزولی"}},
                             // K 11, V 11: every pattern, in order.
                             AnalysisCase{
                                 "یا",
                                 {divisible("[11]")},
                                 {"11 عدد اول است ✓"},
                                 {"نسبت کبیر/وضعی = 1.0000"},
                                 {NOT_SQUARE},
                                 {"ارقام: [1, 1]", "ریشه رقمی: 2", "الگوها: صعودی، نزولی، تکرار کامل، آینه\u200cای"}},
                             // K 24, V 15: ratio 1.6, near the golden ratio.
                             AnalysisCase{"دک",
                                          {divisible("[2, 3, 4]")},
                                          {"24 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.6000", NEAR_PHI},
                                          {NOT_SQUARE},
                                          {"ارقام: [2, 4]", "ریشه رقمی: 6", "الگوها: صعودی"}},
                             // K 45, V 27: 1.6667 is 0.0487 away, still near.
                             AnalysisCase{"هیل",
                                          {divisible("[3, 5, 9]")},
                                          {"45 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.6667", NEAR_PHI},
                                          {NOT_SQUARE},
                                          {"ارقام: [4, 5]", "ریشه رقمی: 9", "الگوها: صعودی"}},
                             // K 25, V 16: 1.5625 is too far.
                             AnalysisCase{"هک",
                                          {divisible("[5]")},
                                          {"25 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.5625"},
                                          {"25 = 5² ✓"},
                                          {"ارقام: [2, 5]", "ریشه رقمی: 7", "الگوها: صعودی"}},
                             // K 1764 = 42², V 1125: exactly 0.05 below the golden ratio is not near.
                             AnalysisCase{"ششق" + repeated("ی", 106) + "د",
                                          {divisible("[2, 3, 4, 7, 9, 28]")},
                                          {"1764 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.5680"},
                                          {"1764 = 42² ✓"},
                                          {"ارقام: [1, 7, 6, 4]", "ریشه رقمی: 9", NO_PATTERN}},
                             // K 3753, V 2250: exactly 0.05 above is not near either, although in
                             // doubles 1.668 − 1.618 comes out just below 0.05.
                             AnalysisCase{"غشرص" + repeated("ی", 216) + "ج",
                                          {divisible("[3, 9]")},
                                          {"3753 عدد اول نیست"},
                                          {"نسبت کبیر/وضعی = 1.6680"},
                                          {NOT_SQUARE},
                                          {"ارقام: [3, 7, 5, 3]", "ریشه رقمی: 9", NO_PATTERN}},
                             // Latin letters stay in the word but are worth nothing: no ratio lines.
                             AnalysisCase{"abc",
                                          {divisible("[2, 3, 4, 5, 7, 9, 11, 13, 17, 19, 23, 28, 29, 37, 40, 73]")},
                                          {"0 عدد اول نیست"},
                                          {},
                                          {"0 = 0² ✓"},
                                          {"ارقام: []", "ریشه رقمی: 0", NO_PATTERN}}));

TEST(TahlilRiyazi, WordLineShowsTheNormalisedWord) {
  const std::string report = tahlil_riyazi("علي 12 كتاب");
  EXPECT_NE(report.find("واژه: علیکتاب\nکبیر: 533  |  وضعی: 74\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace velmora
