// The Unicode character properties the core asks about (Alphabetic, White_Space, the number categories),
// read from tables generated from ICU at build time, so every build answers as the build machine's ICU.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::unicode {

inline constexpr std::uint8_t ALPHABETIC = 1;   // the Alphabetic property
inline constexpr std::uint8_t WHITE_SPACE = 2;  // the White_Space property
inline constexpr std::uint8_t NUMBER = 4;       // general category Nd, Nl or No
inline constexpr std::size_t BLOCK_SIZE = 256;

namespace detail {
extern const std::uint16_t BLOCK_INDEX[0x110000 / BLOCK_SIZE];
extern const std::uint8_t BLOCKS[][BLOCK_SIZE];
}  // namespace detail

// Two loads, as fast as ICU's own trie; anything past U+10FFFF has no property.
inline std::uint8_t flags(char32_t c) {
  if (c > 0x10FFFF) return 0;
  return detail::BLOCKS[detail::BLOCK_INDEX[c / BLOCK_SIZE]][c % BLOCK_SIZE];
}

}  // namespace velmora::unicode

namespace velmora {

inline bool is_alphabetic(char32_t c) { return (unicode::flags(c) & unicode::ALPHABETIC) != 0; }
inline bool is_white_space(char32_t c) { return (unicode::flags(c) & unicode::WHITE_SPACE) != 0; }
inline bool is_number_character(char32_t c) { return (unicode::flags(c) & unicode::NUMBER) != 0; }

}  // namespace velmora
