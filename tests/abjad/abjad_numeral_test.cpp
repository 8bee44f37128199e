// Tests for writing numbers in abjad letters.
#include "abjad/abjad_numeral.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AbjadNumeral, LargestLettersFirstWithThousandsAsGhain) {
  struct Case {
    std::uint32_t n;
    std::string_view letters;
  };
  const Case cases[] = {
      {0, "—"},     {1, "ا"},      {9, "ط"},
      {10, "ی"},    {92, "صب"},    {99, "صط"},
      {786, "ذفو"}, {1000, "غ"},   {1786, "غذفو"},
      {2000, "بغ"}, {10000, "یغ"}, {1000000, "غغ"},
      {1001, "غا"}, {999, "ظصط"},  {4294967295u, "دغرصدغظسزغرصه"},  // 4294 thousand thousands, 967 thousands, 295
  };
  for (const auto& c : cases) EXPECT_EQ(abjad_numeral(c.n), c.letters) << c.n;
}

}  // namespace
}  // namespace velmora
