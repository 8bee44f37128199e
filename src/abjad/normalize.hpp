// The base alphabet and the one input normaliser every feature runs first.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The 28 base letters in abjad order, with the Persian forms ی and ک.
inline constexpr std::array<char32_t, 28> ABJAD_ORDER = {
    U'\u0627', U'\u0628', U'\u062C', U'\u062F', U'\u0647', U'\u0648', U'\u0632', U'\u062D', U'\u0637', U'\u06CC',
    U'\u06A9', U'\u0644', U'\u0645', U'\u0646', U'\u0633', U'\u0639', U'\u0641', U'\u0635', U'\u0642', U'\u0631',
    U'\u0634', U'\u062A', U'\u062B', U'\u062E', U'\u0630', U'\u0636', U'\u0638', U'\u063A',
};

// Letters only: marks, digits, spaces and punctuation are dropped and Arabic
// variants folded onto base letters. Idempotent.
std::u32string normalize_text(std::string_view utf8);
std::u32string normalize_text(std::u32string_view text);

// A character the normaliser keeps as a letter (before folding), whatever its value.
bool kept_as_letter(char32_t c);

// Spelled name of a base letter; none for every other code point.
std::optional<std::string_view> letter_name(char32_t letter);

std::size_t letter_count(std::u32string_view text);

// Letters in first-occurrence order, later repeats removed.
std::u32string unique_letters(std::u32string_view text);

}  // namespace velmora
