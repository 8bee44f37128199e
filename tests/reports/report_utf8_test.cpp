// Property: whatever text a user types, every free-text report comes out as valid UTF-8.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Texts mixing what users paste: letters and their variants, marks, both digit sets, joiners,
// punctuation, Latin, emoji, and code points beyond the letters' block.
std::vector<std::string> generated_inputs() {
  const std::u32string pool =
      U"ابتثجحخدذرزسشصضطظعغفقکگلمنوهیپچژآأإؤئةيكى"
      U"\u064B\u064E\u0650\u0651\u0652\u0670\u200C\u200D\uFEFB"
      U"0123456789۰۱۲۳۴۵۶۷۸۹٠١٢٣"
      U" \t\n؟?!.،,-azAZ\U0001F600\U00010000\u00A0\u3000\uFFFD";
  std::mt19937 rng(20240707);
  std::vector<std::string> inputs{"", " ", "\u200C", "محمد", "۱۲۳", "٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩٩", "4294967296"};
  for (int n = 0; n < 150; ++n) {
    std::u32string text;
    const std::size_t length = rng() % 40;
    for (std::size_t i = 0; i < length; ++i) text += pool[rng() % pool.size()];
    inputs.push_back(to_utf8(text));
  }
  return inputs;
}

TEST(ReportUtf8, EveryFreeTextReportIsValidUtf8) {
  for (const std::string& input : generated_inputs()) {
    EXPECT_TRUE(is_valid_utf8(calc_abjad_report(input))) << "calc_abjad_report: " << input;
    EXPECT_TRUE(is_valid_utf8(calc_jafr(input))) << "calc_jafr: " << input;
    EXPECT_TRUE(is_valid_utf8(tahlil_riyazi(input))) << "tahlil_riyazi: " << input;
  }
}

}  // namespace
}  // namespace velmora
