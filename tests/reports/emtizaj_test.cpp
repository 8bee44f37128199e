// Tests of the phase-2 block: class buckets dealt out again and the positional interleavings.
#include "reports/emtizaj.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

namespace velmora {
namespace {

using namespace test;  // tests/support/report_text.hpp

TEST(EmtizajBlock, WithoutLettersIsEmpty) {
  for (const char* input : {"", " \n", "42"}) EXPECT_EQ(emtizaj_block(input), "") << input;
}

TEST(EmtizajBlock, FramedByItsHeadingAndTheSummaryLine) {
  const std::string block = emtizaj_block("محمد");
  EXPECT_EQ(block.rfind("\n━━━ فاز ۲: امتزاجات ━━━\n\n── با طبایع ──\nمحمدمحمد\n\n", 0), 0u);
  const std::string ending = "\n\n── خلاصه\u200cسازی ──\n" + repeated("محمد", 4) + "\n";
  ASSERT_GE(block.size(), ending.size());
  EXPECT_EQ(block.substr(block.size() - ending.size()), ending);
}

struct Mix {
  const char* input;
  const char* section;
  std::string expected;
};

TEST(EmtizajBlock, ClassBuckets) {
  const std::vector<Mix> cases = {
      // A lone letter fills its bucket in every round.
      {"ا", "با طبایع", repeated("ا", 4)},
      {"ا", "نورانی/ظلمانی", repeated("ا", 8)},
      {"ا", "محمود دهدار", repeated("ا", 6)},
      // ه has no temperament, no connection and no name class, but is luminous.
      {"ه", "با طبایع", ""},
      {"ه", "متصله/منفصله", ""},
      {"ه", "محمود دهدار", ""},
      {"ه", "نورانی/ظلمانی", repeated("ه", 8)},
      // A Latin letter only lands in the second brotherly bucket.
      {"x", "متواخیه/غیرمتواخیه", repeated("x", 8)},
      {"x", "صوامت/نواطق", ""},
      // Fire م م, earth ح د: the fire bucket restarts while the earth one walks on.
      {"محمد", "با طبایع", "محمدمحمد"},
      // Name classes: ملفوظی د, ملیوبی م م, مسروری ح.
      {"محمد", "محمود دهدار", repeated("دمح", 6)},
      {"محمد", "بدون بیئات مسروری", repeated("دم", 8)},
      // Shorter buckets repeat: luminous ا ع, dark ب ج د.
      {"ابعجد", "نورانی/ظلمانی", "ابعجادعباجعدابعج"},
  };
  for (const Mix& mix : cases) {
    EXPECT_EQ(section_line(emtizaj_block(mix.input), mix.section), mix.expected) << mix.input << " / " << mix.section;
  }
}

TEST(EmtizajBlock, InterleavingWithTheSpelledName) {
  EXPECT_EQ(section_line(emtizaj_block("ا"), "ترکیب با لفظ"), "االف");
  // پ has no name, so only the text remains.
  EXPECT_EQ(section_line(emtizaj_block("پب"), "ترکیب با لفظ"), "پب");
}

TEST(EmtizajBlock, ThirdsAndHalves) {
  const std::string five = emtizaj_block("ابجده");
  // k = 1: A = ا, B = ب, C = جده.
  EXPECT_EQ(field(five, "میزان تمام حروف"), "ابجده");
  EXPECT_EQ(field(five, "و برابری"), "ابج");
  EXPECT_EQ(section_line(five, "گردشی"), "اجبده");

  const std::string seven = emtizaj_block("ابجدهوز");
  // k = 2: A = اب, B = جد, C = هوز.
  EXPECT_EQ(field(seven, "میزان تمام حروف"), "اجهبدوز");
  EXPECT_EQ(field(seven, "و برابری"), "اجهبدو");
  EXPECT_EQ(section_line(seven, "گردشی"), "ادبهجوز");

  const std::string two = emtizaj_block("اب");
  EXPECT_EQ(field(two, "میزان تمام حروف"), "اب");
  EXPECT_EQ(field(two, "و برابری"), "اب");
  EXPECT_EQ(section_line(emtizaj_block("ابج"), "گردشی"), "ابج");
}

}  // namespace
}  // namespace velmora
