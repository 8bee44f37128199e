// Arithmetic properties of abjad values shared by analysis and word relations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Repeated digit sum down to 0..9.
std::uint32_t digital_root(std::uint64_t n);

// Exact for every 32-bit number.
bool is_prime_u32(std::uint32_t n);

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
