// Arithmetic facts about abjad values: the one home of the integer helpers analysis and word relations share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Repeated digit sum down to 0..9.
std::uint32_t digital_root(std::uint64_t n);

// Exact for every 32-bit number.
bool is_prime_u32(std::uint32_t n);

// ⌊√n⌋, exact for every 32-bit number.
std::uint32_t integer_sqrt(std::uint32_t n);
// √n when n is a perfect square.
std::optional<std::uint32_t> exact_square_root(std::uint32_t n);

// The digit patterns of a number of two or more digits, as bits.
enum DigitPattern : unsigned { ascending = 1, descending = 2, all_equal = 4, palindrome = 8 };
// The DigitPattern bits that hold; none below 10. Allocation-free, for scans over many numbers.
unsigned digit_pattern_mask(std::uint32_t n);
// Labels of the digit patterns that hold (ascending, descending, all equal,
// palindrome), in that order; none below 10.
std::vector<std::string_view> digit_patterns(std::uint32_t n);

// num / den written with `decimals` digits after the point, rounded half to even on the exact value
// (the one rounding rule for every ratio a report prints). den must not be 0.
std::string fixed_decimal(std::uint64_t num, std::uint64_t den, unsigned decimals);

// |max/min − 1.618| < tolerance/1000, decided in integers so that no rounding can move a boundary ratio
// (the project's reading of every "in floating point" threshold). False when either value is 0.
bool near_golden_ratio(std::uint32_t a, std::uint32_t b, std::uint32_t tolerance_thousandths);

}  // namespace velmora
