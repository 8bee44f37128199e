// Arithmetic properties of abjad values shared by analysis and word relations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

// Repeated digit sum down to 0..9.
std::uint32_t digital_root(std::uint32_t n);

// Exact for every 32-bit number.
bool is_prime_u32(std::uint32_t n);

// Labels of the digit patterns that hold (ascending, descending, all equal,
// palindrome), in that order; none below 10.
std::vector<std::string_view> digit_patterns(std::uint32_t n);

}  // namespace velmora
