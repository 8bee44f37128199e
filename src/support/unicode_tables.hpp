// The data velmora_unicode_tables_tool writes from ICU beside the properties: what nfc() reads, the Arabic
// presentation forms' letters and Windows-1256. The lists are
// sorted by code point for binary search; Hangul syllables are left out of them, being computed.
#pragma once

#include <cstdint>
#include <span>

#include "support/unicode_properties.hpp"

namespace velmora::unicode {

// Each code point's byte in the normalization blocks: its canonical combining class when that is not zero,
// else whether NFC may change it or join it to what comes before. A text of stable starters alone is in NFC.
inline constexpr std::uint8_t STABLE_STARTER = 0;
inline constexpr std::uint8_t CHANGING_STARTER = 255;  // no combining class uses 255

namespace detail {

extern const std::uint16_t NORMALIZATION_BLOCK_INDEX[0x110000 / BLOCK_SIZE];
extern const std::uint8_t NORMALIZATION_BLOCKS[][BLOCK_SIZE];

// The full canonical decomposition of code_point: `length` code points of DECOMPOSED from `offset`.
struct Decomposition {
  char32_t code_point;
  std::uint16_t offset;
  std::uint8_t length;
};
extern const std::span<const Decomposition> DECOMPOSITIONS;
extern const std::span<const char32_t> DECOMPOSED;

// Primary composites, sorted by their pair: what canonical composition joins, composition exclusions left out.
struct Composition {
  char32_t first, second, composite;
};
extern const std::span<const Composition> COMPOSITIONS;

// The Arabic presentation forms' full compatibility decompositions, as DECOMPOSITIONS are laid out.
extern const std::span<const Decomposition> ARABIC_COMPATIBILITY;
extern const std::span<const char32_t> ARABIC_COMPATIBILITY_LETTERS;

// Windows-1256: the code point of each byte from 0x80 (the bytes below are ASCII).
extern const char16_t WINDOWS_1256_HIGH[128];

}  // namespace detail

// Anything past U+10FFFF is a stable starter, passed through as it is.
inline std::uint8_t normalization_class(char32_t c) {
  if (c > 0x10FFFF) return STABLE_STARTER;
  return detail::NORMALIZATION_BLOCKS[detail::NORMALIZATION_BLOCK_INDEX[c / BLOCK_SIZE]][c % BLOCK_SIZE];
}

}  // namespace velmora::unicode
