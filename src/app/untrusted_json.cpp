// A reader of our own rather than nlohmann's parser: nlohmann's lexer copies a string a byte at a time
// (twice, for its error messages), so a 50 MB text argument took half a second before any work began. This
// one reads what nlohmann reads into the same values, and copies a string's runs of plain bytes whole.
#include "app/untrusted_json.hpp"

#include <locale.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "support/huge_pages.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Bytes a string holds as they are: all but the quote, the backslash and the control characters.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
  std::array<bool, 256> plain{};
  for (std::size_t b = 0x20; b < 256; ++b) plain[b] = b != '"' && b != '\\';
  return plain;
}();

}  // namespace

const char* end_of_plain_json(const char* at, const char* end) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: a long text has a newline or a tab escaped every few dozen bytes at most.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i last_control = _mm_set1_epi8(0x1F);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_control), bytes);
    const __m128i special =
        _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    if (const int found = _mm_movemask_epi8(special); found != 0)
      return at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (at < end && PLAIN_BYTES[static_cast<unsigned char>(*at)]) ++at;
  return at;
}

namespace {

using nlohmann::json;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}
  // Reading `text` may take its buffer for the one string that is most of it (see read_string).
  explicit Reader(std::string& text) : Reader(std::string_view(text)) { own_ = &text; }

  Result<json> document() {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (std::string_view(at_, end_ - at_).starts_with(BOM)) at_ += BOM.size();
    json value;
    const bool read = read_value(value, 0);
    if (too_deep_)
      return failure(
          ErrorCode::too_deep,
          fmt::format("آرگومان\u200cها بیش از {} سطح تودرتو هستند و پذیرفته نمی\u200cشوند.", MAX_JSON_DEPTH));
    skip_space();
    if (!read || at_ != end_) return json(json::value_t::discarded);
    if (claimed_) {
      own_->resize(claimed_bytes_);
      *claimed_ = std::move(*own_);
    }
    return value;
  }

 private:
  // `depth` counts the arrays and objects around the value.
  bool read_value(json& out, std::size_t depth) {
    skip_space();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return read_object(out, depth);
      case '[': return read_array(out, depth);
      case '"': {
        if (own_ && !claimed_ && takes_the_buffer()) return read_string_in_place(out);
        std::string text;
        if (!read_string(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't': return read_word("true", out, true);
      case 'f': return read_word("false", out, false);
      case 'n': return read_word("null", out, nullptr);
      default: return read_number(out);
    }
  }

  bool opens_too_deep(std::size_t depth) {
    if (depth >= MAX_JSON_DEPTH) too_deep_ = true;
    return too_deep_;
  }

  bool read_object(json& out, std::size_t depth) {
    if (opens_too_deep(depth)) return false;
    ++at_;
    out = json::object();
    if (skip_space(); at_ < end_ && *at_ == '}') return ++at_, true;
    for (;;) {
      std::string key;
      if (skip_space(); at_ == end_ || *at_ != '"' || !read_string(key)) return false;
      if (skip_space(); at_ == end_ || *at_ != ':') return false;
      ++at_;
      json value;
      if (!read_value(value, depth + 1)) return false;
      // A repeated key keeps its last value; the earlier one may hold the claimed string, which is then
      // given bytes of its own before the value goes.
      if (claimed_ && out.contains(key)) settle_claim();
      out[key] = std::move(value);
      if (const After next = after_element('}'); next != After::more) return next == After::closed;
    }
  }

  bool read_array(json& out, std::size_t depth) {
    if (opens_too_deep(depth)) return false;
    ++at_;
    out = json::array();
    if (skip_space(); at_ < end_ && *at_ == ']') return ++at_, true;
    for (;;) {
      json value;
      if (!read_value(value, depth + 1)) return false;
      out.push_back(std::move(value));
      if (const After next = after_element(']'); next != After::more) return next == After::closed;
    }
  }

  enum class After { more, closed, broken };
  After after_element(char close) {
    skip_space();
    if (at_ == end_) return After::broken;
    const char c = *at_++;
    if (c == ',') return After::more;
    return c == close ? After::closed : After::broken;
  }

  bool read_word(std::string_view word, json& out, json value) {
    if (!std::string_view(at_, end_ - at_).starts_with(word)) return false;
    at_ += word.size();
    out = std::move(value);
    return true;
  }

  bool read_string(std::string& out) {
    ++at_;  // the opening quote
    out.reserve(raw_length());
    advise_huge_pages(out);
    for (;;) {
      const char* const run = at_;
      at_ = end_of_plain_json(at_, end_);
      out.append(run, at_);
      if (at_ == end_) return false;
      const char c = *at_++;
      // Escapes spell only whole characters, so the string is well-formed when its plain runs are.
      if (c == '"') return is_valid_utf8(out);
      if (c != '\\' || at_ == end_) return false;  // a control character
      if (!read_escape(out)) return false;
    }
  }

  // After a backslash: the character its escape spells, appended to `out`.
  bool read_escape(std::string& out) {
    switch (*at_++) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': return read_escaped_code_point(out);
      default: return false;
    }
  }

  // A string that is most of the text (a 50 MB argument) is decoded into the text's own buffer, from its
  // start: escapes only shorten, so the bytes written never overtake the bytes still to read. The value
  // holds an empty string until the document is read, when the buffer moves into it: a 50 MB request then
  // costs one buffer, not two, and the pages of a second are never touched. The json value keeps its string
  // at one address however often the value itself moves, so that address is what is remembered.
  bool read_string_in_place(json& out) {
    ++at_;  // the opening quote
    char* const start = own_->data();
    char* written = start;
    for (;;) {
      const char* const run = at_;
      at_ = end_of_plain_json(at_, end_);
      std::memmove(written, run, static_cast<std::size_t>(at_ - run));
      written += at_ - run;
      if (at_ == end_) return false;
      const char c = *at_++;
      if (c == '"') break;
      if (c != '\\' || at_ == end_) return false;
      std::string escaped;
      if (!read_escape(escaped)) return false;
      std::memcpy(written, escaped.data(), escaped.size());
      written += escaped.size();
    }
    claimed_bytes_ = static_cast<std::size_t>(written - start);
    if (!is_valid_utf8(std::string_view(start, claimed_bytes_))) return false;
    out = std::string();
    claimed_ = out.get_ptr<std::string*>();
    return true;
  }

  // Whether the string at the opening quote `at_` is long and most of the text.
  bool takes_the_buffer() {
    ++at_;
    const std::size_t raw = raw_length();
    --at_;
    return raw >= IN_PLACE_BYTES && 2 * raw >= own_->size();
  }

  // The claimed string copied out of the buffer into a string of its own, where the value holding it may
  // be dropped; no later string is claimed.
  void settle_claim() {
    *claimed_ = std::string(own_->data(), claimed_bytes_);
    claimed_ = nullptr;
    own_ = nullptr;
  }

  // The bytes up to the closing quote, an upper bound of the text they spell: a long text is then
  // allocated once instead of growing through copies of itself.
  std::size_t raw_length() const {
    for (const char* quote = at_; quote < end_; ++quote) {
      quote = static_cast<const char*>(std::memchr(quote, '"', static_cast<std::size_t>(end_ - quote)));
      if (quote == nullptr) break;
      std::size_t backslashes = 0;
      while (quote - backslashes > at_ && quote[-1 - static_cast<std::ptrdiff_t>(backslashes)] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return static_cast<std::size_t>(quote - at_);
    }
    return static_cast<std::size_t>(end_ - at_);
  }

  int read_hex4() {
    if (end_ - at_ < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_digit(*at_++);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  }

  // After "\u": one code point, or a surrogate pair written as two escapes.
  bool read_escaped_code_point(std::string& out) {
    const int first = read_hex4();
    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return false;
    char32_t c = static_cast<char32_t>(first);
    if (first >= 0xD800 && first <= 0xDBFF) {
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      const int second = read_hex4();
      if (second < 0xDC00 || second > 0xDFFF) return false;
      c = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (static_cast<char32_t>(second) - 0xDC00);
    }
    out += to_utf8(c);
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: an integer while it fits 64 bits, else a double.
  bool read_number(json& out) {
    const char* start = at_;
    const auto digits = [&] {
      const char* first = at_;
      while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      return at_ > first;
    };
    const bool negative = at_ < end_ && *at_ == '-';
    if (negative) ++at_;
    if (at_ < end_ && *at_ == '0') {
      ++at_;
    } else if (at_ == end_ || *at_ < '1' || *at_ > '9' || !digits()) {
      return false;
    }
    bool integral = true;
    if (at_ < end_ && *at_ == '.') {
      ++at_;
      if (!digits()) return false;
      integral = false;
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!digits()) return false;
      integral = false;
    }
    if (integral) {
      if (negative) {
        std::int64_t n = 0;
        if (std::from_chars(start, at_, n).ec == std::errc()) return out = n, true;
      } else {
        std::uint64_t n = 0;
        if (std::from_chars(start, at_, n).ec == std::errc()) return out = n, true;
      }
    }
    // strtod as nlohmann reads it, but in the C locale whatever the window's locale is. Too small reads as
    // zero; too large is refused, as nlohmann refuses it.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double value = strtod_l(std::string(start, at_).c_str(), nullptr, c_locale);
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
  }

  void skip_space() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  const char* at_;
  const char* const end_;
  bool too_deep_ = false;
  // Below this a string is copied as usual: taking a buffer pays only for a long one.
  static constexpr std::size_t IN_PLACE_BYTES = std::size_t{1} << 16;
  std::string* own_ = nullptr;      // the text, when its buffer may be taken
  std::string* claimed_ = nullptr;  // the string that takes it, once the document is read
  std::size_t claimed_bytes_ = 0;
};

}  // namespace

Result<nlohmann::json> parse_untrusted_json(std::string_view text) { return Reader(text).document(); }

Result<nlohmann::json> parse_untrusted_json_in_place(std::string&& text) { return Reader(text).document(); }

}  // namespace velmora
