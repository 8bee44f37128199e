// Canonical decomposition, canonical ordering and canonical composition over the generated tables; Hangul
// syllables by their arithmetic.
#include "support/unicode_normalize.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "support/unicode_tables.hpp"

namespace velmora {
namespace {

namespace tables = unicode::detail;

// Hangul syllables are laid out as L × V × T, so they need no table.
constexpr char32_t HANGUL_FIRST = 0xAC00, L_FIRST = 0x1100, V_FIRST = 0x1161, T_BEFORE_FIRST = 0x11A7;
constexpr char32_t L_COUNT = 19, V_COUNT = 21, T_COUNT = 28, SYLLABLE_COUNT = L_COUNT * V_COUNT * T_COUNT;

bool is_hangul_syllable(char32_t c) { return c >= HANGUL_FIRST && c < HANGUL_FIRST + SYLLABLE_COUNT; }

bool is_stable(char32_t c) { return c < 0x300 || unicode::normalization_class(c) == unicode::STABLE_STARTER; }

std::uint8_t combining_class(char32_t c) {
  const std::uint8_t value = unicode::normalization_class(c);
  return value == unicode::CHANGING_STARTER ? 0 : value;
}

// Appends c's full canonical decomposition, each mark moved back past the marks of a higher class before it
// (a stable sort of every run of marks by class).
void append_decomposed(char32_t c, std::u32string& out) {
  const auto append_ordered = [&out](char32_t part) {
    const std::uint8_t ccc = combining_class(part);
    std::size_t at = out.size();
    if (ccc != 0) {
      while (at > 0 && combining_class(out[at - 1]) > ccc) --at;
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), part);
  };
  if (is_hangul_syllable(c)) {
    const char32_t index = c - HANGUL_FIRST;
    append_ordered(L_FIRST + index / (V_COUNT * T_COUNT));
    append_ordered(V_FIRST + index % (V_COUNT * T_COUNT) / T_COUNT);
    if (index % T_COUNT != 0) append_ordered(T_BEFORE_FIRST + index % T_COUNT);
    return;
  }
  const auto& decompositions = tables::DECOMPOSITIONS;
  const auto it =
      std::lower_bound(decompositions.begin(), decompositions.end(), c,
                       [](const tables::Decomposition& entry, char32_t value) { return entry.code_point < value; });
  if (it == decompositions.end() || it->code_point != c) {
    append_ordered(c);
    return;
  }
  for (char32_t part : tables::DECOMPOSED.subspan(it->offset, it->length)) append_ordered(part);
}

// The primary composite of first + second, or 0 when they do not compose.
char32_t composite_of(char32_t first, char32_t second) {
  if (first >= L_FIRST && first < L_FIRST + L_COUNT && second >= V_FIRST && second < V_FIRST + V_COUNT) {
    return HANGUL_FIRST + ((first - L_FIRST) * V_COUNT + (second - V_FIRST)) * T_COUNT;
  }
  if (is_hangul_syllable(first) && (first - HANGUL_FIRST) % T_COUNT == 0 && second > T_BEFORE_FIRST &&
      second < T_BEFORE_FIRST + T_COUNT) {
    return first + (second - T_BEFORE_FIRST);
  }
  const auto& compositions = tables::COMPOSITIONS;
  const auto it = std::lower_bound(compositions.begin(), compositions.end(), std::pair{first, second},
                                   [](const tables::Composition& entry, std::pair<char32_t, char32_t> key) {
                                     return std::pair{entry.first, entry.second} < key;
                                   });
  return it != compositions.end() && it->first == first && it->second == second ? it->composite : 0;
}

// Joins each character from `from` on to the last starter before it when nothing between them blocks it: a
// character between them blocks when it is a starter or its class is not lower than the joining one's.
void compose(std::u32string& text, std::size_t from) {
  std::size_t starter = std::u32string::npos;
  std::uint8_t last_class = 0;
  std::size_t kept = from;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char32_t c = text[i];
    const std::uint8_t ccc = combining_class(c);
    // A stable starter never joins what comes before it.
    if (starter != std::u32string::npos && !is_stable(c) &&
        (starter + 1 == kept || (last_class != 0 && last_class < ccc))) {
      if (const char32_t composite = composite_of(text[starter], c); composite != 0) {
        text[starter] = composite;
        continue;
      }
    }
    if (ccc == 0) starter = kept;
    last_class = ccc;
    text[kept++] = c;
  }
  text.resize(kept);
}

}  // namespace

// Nothing joins a stable starter to what comes before it, nor moves a mark across it, so a text is
// normalized piece by piece: each run of code points that may change, with the stable starter before it.
// Everything else is copied as it is.
std::u32string nfc(std::u32string_view text) {
  const auto changing = [](char32_t c) { return !is_stable(c); };
  auto begin = std::find_if(text.begin(), text.end(), changing);
  if (begin == text.end()) return std::u32string(text);
  std::u32string result;
  result.reserve(text.size() + text.size() / 4);
  auto copied = text.begin();
  while (begin != text.end()) {
    if (begin != copied) --begin;  // the stable starter the run may join
    result.append(copied, begin);
    const auto end = std::find_if(begin + 1, text.end(), is_stable);
    const std::size_t from = result.size();
    for (auto it = begin; it != end; ++it) append_decomposed(*it, result);
    compose(result, from);
    copied = end;
    begin = std::find_if(end, text.end(), changing);
  }
  result.append(copied, text.end());
  return result;
}

}  // namespace velmora
