// UTF-8 conversion through ICU's validating macros.
#include "support/utf8.hpp"

#include "support/parallel.hpp"
#include "support/unicode_properties.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `i` and advances `i`; ill-formed input yields U+FFFD.
char32_t next_code_point(const std::uint8_t* bytes, std::size_t& i, std::size_t length) {
  UChar32 c = 0;
  U8_NEXT(bytes, i, length, c);
  return c < 0 ? kReplacement : static_cast<char32_t>(c);
}

bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

void append_utf8(std::string& out, char32_t c) {
  if (!is_scalar_value(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Steps over the character at `p`, a character's first byte; nullptr when it is ill-formed.
const std::uint8_t* past_valid_character(const std::uint8_t* p, const std::uint8_t* end) {
  // By hand rather than with ICU's U8_NEXT, which decodes each character as it checks it.
  const auto continues = [&](std::size_t k) { return (p[k] & 0xC0) == 0x80; };
  const std::uint8_t lead = *p;
  const std::ptrdiff_t left = end - p;
  if (lead < 0x80) return p + 1;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continues(1) ? p + 2 : nullptr;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !continues(1) || !continues(2)) return nullptr;
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0)) return nullptr;  // overlong, surrogate
    return p + 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !continues(1) || !continues(2) || !continues(3)) return nullptr;
    if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] >= 0x90)) return nullptr;  // overlong, > U+10FFFF
    return p + 4;
  }
  return nullptr;
}

}  // namespace

std::u32string decode_utf8(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(next_code_point(bytes, i, utf8.size()));
  return out;
}

std::string to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

std::string to_utf8(char32_t letter) {
  std::string out;
  append_utf8(out, letter);
  return out;
}

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = p + text.size();
#if defined(__SSE2__)
  // Sixteen bytes at a time while they hold only ASCII and two-byte characters (nearly all of a Persian
  // text): the bitmasks of the lead and the continuation bytes say at once whether every continuation
  // follows a lead. Anything else goes the careful way, a character at a time.
  bool lead_before = false;  // the byte before `p` is a lead whose continuation `p` must be
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes: continuations 0x80..0xBF are -128..-65, two-byte leads 0xC2..0xDF are -62..-33.
    const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(-64))));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)))));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if ((high & ~(continuations | leads)) != 0) {
      const std::uint8_t* const stop = p + 16;
      if (lead_before) --p;
      while (p != nullptr && p < stop) p = past_valid_character(p, end);
      if (p == nullptr) return false;
      lead_before = false;
      continue;
    }
    if (continuations != (((leads << 1) | (lead_before ? 1u : 0u)) & 0xFFFF)) return false;
    lead_before = (leads & 0x8000) != 0;
    p += 16;
  }
  if (lead_before) --p;
#endif
  while (p < end) {
    p = past_valid_character(p, end);
    if (p == nullptr) return false;
  }
  return true;
}

bool is_valid_utf8_in_parallel(std::string_view text) {
  const std::size_t count = parallel_parts(text.size());
  // Each piece starts at a byte that is no continuation, where no character of a valid text is cut.
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 1; k < count; ++k) {
    std::size_t at = std::max(starts.back(), text.size() / count * k);
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    starts.push_back(at);
  }
  starts.push_back(text.size());
  std::vector<char> valid(count);
  run_in_parallel(count,
                  [&](std::size_t k) { valid[k] = is_valid_utf8(text.substr(starts[k], starts[k + 1] - starts[k])); });
  return std::find(valid.begin(), valid.end(), false) == valid.end();
}

std::string_view trim_view(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  // One forward pass: decoding backwards from an arbitrary byte is ambiguous in ill-formed input.
  std::size_t begin = utf8.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t c = next_code_point(bytes, i, utf8.size());
    if (is_white_space(c)) continue;
    if (begin == utf8.size()) begin = start;
    end = i;
  }
  if (begin >= end) return utf8.substr(0, 0);
  return utf8.substr(begin, end - begin);
}

}  // namespace velmora
