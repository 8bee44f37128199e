// Tests for digital root, primality, integer roots and digit patterns.
#include "abjad/number_properties.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// The largest 32-bit input, used in every group of tests here to expose overflow. Fixed tables
// hold known answers, while primality is also compared with a slow reference over both ends of the
// range.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// Reference primality by trial division, independent of the code under test.
bool trial_division_prime(std::uint32_t n) {
  if (n < 2) return false;
  // The divisor is 64-bit because near the top of the range d reaches 65536, whose square would
  // wrap to 0 in 32 bits and keep the loop running.
  for (std::uint64_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// Digits are summed until one is left: 786 gives 21, then 3. Only 0 has root 0; other multiples of
// 9 give 9.
TEST(DigitalRoot, ReducesToOneDigit) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 0}, {9, 9}, {99, 9}, {10, 1}, {786, 3}, {kMax, 3},
  };
  for (const auto& [n, root] : cases) EXPECT_EQ(digital_root(n), root) << n;
}

TEST(IsPrime, KnownNumbers) {
  const std::pair<std::uint32_t, bool> cases[] = {
      {0, false},         {1, false},         {2, true},        {37, true},          {41, true},          {73, true},
      {1681, false},      {2047, false},      {1373653, false}, {25326001, false},   {3215031751, false}, {65521, true},
      {4294967279, true}, {4294967291, true}, {kMax, false},    {4294967293, false},
  };
  for (const auto& [n, prime] : cases) EXPECT_EQ(is_prime_u32(n), prime) << n;
}

TEST(IsPrime, AgreesWithTrialDivision) {
  for (std::uint32_t n = 0; n < 20000; ++n) ASSERT_EQ(is_prime_u32(n), trial_division_prime(n)) << n;
  for (std::uint32_t n = kMax - 3000; n != 0; ++n) ASSERT_EQ(is_prime_u32(n), trial_division_prime(n)) << n;
}

// Equal neighbours count as both rising and falling, so 555 gets every label while 1123 is still
// rising. One-digit numbers get none.
TEST(DigitPatterns, LabelsInOrder) {
  using Labels = std::vector<std::string_view>;
  const std::pair<std::uint32_t, Labels> cases[] = {
      {123, {"صعودی"}},
      {321, {"نزولی"}},
      {555, {"صعودی", "نزولی", "تکرار کامل", "آینه\u200cای"}},
      {11, {"صعودی", "نزولی", "تکرار کامل", "آینه\u200cای"}},
      {121, {"آینه\u200cای"}},
      {110, {"نزولی"}},
      {1123, {"صعودی"}},
      {7, {}},
      {0, {}},
      {kMax, {}},
  };
  for (const auto& [n, labels] : cases) EXPECT_EQ(digit_patterns(n), labels) << n;
}

// The floor root around squares, where a double root alone can land one off, up to the largest 32-bit value.
TEST(IntegerRoots, FloorAndExactAroundSquares) {
  // 65535 is the largest root whose square, 4294836225, fits in 32 bits, so the cast below loses
  // nothing.
  for (const std::uint64_t r : {0ull, 1ull, 2ull, 3ull, 1000ull, 46340ull, 65534ull, 65535ull}) {
    const auto square = static_cast<std::uint32_t>(r * r);
    EXPECT_EQ(integer_sqrt(square), r);
    EXPECT_EQ(exact_square_root(square), static_cast<std::uint32_t>(r));
    // 0 - 1 would wrap, and 1 - 1 is itself a perfect square, so neither suits the checks just
    // below a square.
    if (square > 1) {
      EXPECT_EQ(integer_sqrt(square - 1), r - 1) << r;
      EXPECT_FALSE(exact_square_root(square - 1)) << r;
    }
  }
  // kMax is 65536 * 65536 - 1, so a root rounded up would give 65536 here.
  EXPECT_EQ(integer_sqrt(kMax), 65535u);
  EXPECT_FALSE(exact_square_root(kMax));
  EXPECT_EQ(exact_square_root(2), std::nullopt);
}

}  // namespace
}  // namespace velmora
