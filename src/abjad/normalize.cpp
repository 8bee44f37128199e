// The input normaliser, letter names and small letter-sequence helpers.
#include "abjad/normalize.hpp"

#include <unordered_set>

#include "abjad/numeral_systems.hpp"
#include "support/unicode_properties.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Indexed by position in ABJAD_ORDER.
constexpr std::array<std::string_view, 28> kLetterNames = {
    "الف", "با",  "جیم", "دال", "ها",  "واو", "زا",  "حا", "طا", "یا", "کاف", "لام", "میم", "نون",
    "سین", "عین", "فا",  "صاد", "قاف", "را",  "شین", "تا", "ثا", "خا", "ذال", "ضاد", "ظا",  "غین",
};

bool is_dropped_mark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0640 || c == 0x0670; }

}  // namespace

bool kept_as_letter(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  // Above ASCII the first alphabetic code point is U+00AA, so lower ones need no lookup, and
  // values beyond Unicode's range are turned away before it.
  if (c < 0xAA || c > 0x10FFFF) return false;
  return is_alphabetic(c);
}

namespace {

char32_t fold(char32_t c) {
  switch (c) {
    case 0x0621:
    case 0x0623:
    case 0x0625:
    case 0x0671:
    case 0x0672:
    case 0x0673: return 0x0627;  // ا
    case 0x0624: return 0x0648;  // و
    case 0x0626:
    case 0x0649:
    case 0x064A:
    case 0xFEEF:
    case 0xFEF0: return 0x06CC;  // ی
    case 0x0629:
    case 0x06C0: return 0x0647;  // ه
    case 0x0643:
    case 0xFED9:
    case 0xFEDA: return 0x06A9;  // ک
    case 0xFEFB:
    case 0xFEFC: return 0x0644;  // ل; the ligature's alef is dropped
    default: return c;
  }
}

void append_normalized(std::u32string& out, char32_t c) {
  // Marks are tested first because the letter test may accept them. What fold returns is kept and
  // unchanged by a second run, which makes normalisation idempotent.
  if (is_dropped_mark(c) || !kept_as_letter(c)) return;
  out.push_back(fold(c));
}

}  // namespace

std::u32string normalize_text(std::string_view utf8) { return normalize_text(decode_utf8(utf8)); }

std::u32string normalize_text(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) append_normalized(out, c);
  return out;
}

// Matches the exact code point, so an unfolded Arabic ي has no name. The view points at a string
// literal and stays valid for the whole run.
std::optional<std::string_view> letter_name(char32_t letter) {
  const auto position = order_position(letter, LetterOrder::abjad);
  if (!position) return std::nullopt;
  return kLetterNames[*position];
}

std::size_t letter_count(std::u32string_view text) { return text.size(); }

std::u32string unique_letters(std::u32string_view text) {
  std::u32string out;
  // Words are short and have few distinct letters: a scan of the output beats hashing there.
  constexpr std::size_t kScanLimit = 64;
  if (text.size() <= kScanLimit) {
    for (char32_t c : text)
      if (out.find(c) == std::u32string::npos) out.push_back(c);
    return out;
  }
  // The set only answers whether a letter was seen; the order comes from the text, so both
  // branches give the same result.
  std::unordered_set<char32_t> seen;
  for (char32_t c : text)
    if (seen.insert(c).second) out.push_back(c);
  return out;
}

}  // namespace velmora
