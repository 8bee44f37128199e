// Digital root, exact 32-bit primality, integer roots and digit patterns.
#include "abjad/number_properties.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace velmora {

namespace {

// Square and multiply, one exponent bit per turn. For 3^5 mod 7 the base runs 3, 2, 4 and the
// result 3, 3, 5.
std::uint64_t power_mod(std::uint64_t base, std::uint32_t exponent, std::uint64_t modulus) {
  std::uint64_t result = 1;
  // Reducing first keeps both factors below the modulus, which must itself fit in 32 bits for the
  // products to fit in 64.
  base %= modulus;
  for (; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = result * base % modulus;  // operands < 2^32: no overflow
    base = base * base % modulus;
  }
  return result;
}

// Strong probable-prime test of odd n > base.
bool passes_miller_rabin(std::uint32_t n, std::uint32_t base) {
  // Splits n - 1 into an odd d times 2^twos: 13 gives 12 = 3 * 4, so d is 3 and twos is 2.
  std::uint32_t d = n - 1;
  int twos = 0;
  for (; d % 2 == 0; d /= 2) ++twos;
  std::uint64_t x = power_mod(base, d, n);
  // A pass is no proof by itself: 2047 = 23 * 89 passes for base 2, since 2^1023 leaves 1. Hence
  // the several bases in is_prime_u32.
  if (x == 1 || x == n - 1) return true;
  // Squaring walks through the exponents 2d, 4d and so on, stopping short of n - 1. For a prime,
  // one of them must give n - 1 if the first power was neither 1 nor n - 1.
  for (int r = 1; r < twos; ++r) {
    x = x * x % n;
    if (x == n - 1) return true;
  }
  return false;
}

}  // namespace

std::uint32_t digital_root(std::uint64_t n) {
  // The repeated digit sum in closed form: a number and its digit sum agree modulo 9.
  return n == 0 ? 0 : static_cast<std::uint32_t>(1 + (n - 1) % 9);
}

bool is_prime_u32(std::uint32_t n) {
  constexpr std::array<std::uint32_t, 12> kSmallPrimes = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  if (n < 2) return false;
  for (std::uint32_t p : kSmallPrimes) {
    if (n == p) return true;
    if (n % p == 0) return false;
  }
  // These bases decide every n below 2^32 exactly.
  constexpr std::array<std::uint32_t, 5> kBases = {2, 3, 5, 7, 11};
  return std::all_of(kBases.begin(), kBases.end(), [n](std::uint32_t base) { return passes_miller_rabin(n, base); });
}

// The root is kept in 64 bits because for the largest n the check squares 65536, which is 2^32 and
// would wrap to 0 in 32 bits.
std::uint32_t integer_sqrt(std::uint32_t n) {
  // The double root can be one off near large squares; integers settle it.
  auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return static_cast<std::uint32_t>(root);
}

std::optional<std::uint32_t> exact_square_root(std::uint32_t n) {
  const std::uint64_t root = integer_sqrt(n);
  if (root * root == n) return static_cast<std::uint32_t>(root);
  return std::nullopt;
}

unsigned digit_pattern_mask(std::uint32_t n) {
  if (n < 10) return 0;
  // Ten places hold the longest 32-bit number, 4294967295.
  std::array<std::uint8_t, 10> digits{};
  std::size_t count = 0;
  for (; n > 0; n /= 10) digits[count++] = static_cast<std::uint8_t>(n % 10);
  // Division yields the lowest digit first; the comparisons below read from the highest.
  std::reverse(digits.begin(), digits.begin() + count);
  bool up = true, down = true, same = true, mirror = true;
  for (std::size_t i = 1; i < count; ++i) {
    // Equal neighbours break neither direction, so 112 is ascending and 77 has all four bits.
    up = up && digits[i] >= digits[i - 1];
    down = down && digits[i] <= digits[i - 1];
    same = same && digits[i] == digits[0];
  }
  for (std::size_t i = 0; i < count / 2; ++i) mirror = mirror && digits[i] == digits[count - 1 - i];
  return (up ? ascending : 0u) | (down ? descending : 0u) | (same ? all_equal : 0u) | (mirror ? palindrome : 0u);
}

std::vector<std::string_view> digit_patterns(std::uint32_t n) {
  const unsigned mask = digit_pattern_mask(n);
  std::vector<std::string_view> labels;
  if (mask & ascending) labels.emplace_back("صعودی");
  if (mask & descending) labels.emplace_back("نزولی");
  if (mask & all_equal) labels.emplace_back("تکرار کامل");
  if (mask & palindrome) labels.emplace_back("آینه\u200cای");
  return labels;
}

std::string fixed_decimal(std::uint64_t num, std::uint64_t den, unsigned decimals) {
  std::uint64_t scale = 1;
  for (unsigned i = 0; i < decimals; ++i) scale *= 10;
  std::uint64_t whole = num / den;
  // The remainder times the scale must fit in 64 bits.
  const std::uint64_t scaled = num % den * scale;
  std::uint64_t fraction = scaled / den;
  const std::uint64_t rest = scaled % den;
  // An exact half goes to the even digit: with two decimals 1/8 stays 0.12 and 3/8 becomes 0.38.
  if (2 * rest > den || (2 * rest == den && fraction % 2 == 1)) ++fraction;
  // Rounding can carry into the whole part: 999/1000 with two decimals reaches 100 hundredths and
  // prints 1.00.
  if (fraction == scale) {
    ++whole;
    fraction = 0;
  }
  std::string digits = std::to_string(fraction);
  // Restores leading zeros, so 1/20 prints 0.05 and not 0.5.
  digits.insert(0, decimals - std::min<std::size_t>(decimals, digits.size()), '0');
  return std::to_string(whole) + "." + digits;
}

bool near_golden_ratio(std::uint32_t a, std::uint32_t b, std::uint32_t tolerance_thousandths) {
  if (a == 0 || b == 0) return false;
  const std::uint64_t high = std::max(a, b), low = std::min(a, b);
  // Both sides are multiplied by low to avoid dividing. For 21 and 13 with tolerance 5, 20969 <
  // 21000 < 21099 holds. The tolerance must not exceed 1618, or the unsigned subtraction wraps.
  return (1618 - std::uint64_t{tolerance_thousandths}) * low < 1000 * high &&
         1000 * high < (1618 + std::uint64_t{tolerance_thousandths}) * low;
}

}  // namespace velmora
