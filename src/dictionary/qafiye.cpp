// The rhyme finder: one pass over the word set, exact phonetic scores, the best 200 in visiting order on ties.
#include "dictionary/qafiye.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "abjad/number_properties.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/displayed_word.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

__extension__ typedef unsigned __int128 u128;

// Phonetic classes; every character in no family and no vowel letter shares OTHER.
enum SoundClass : std::uint8_t { VOWEL, LABIAL, DENTAL, SIBILANT, VELAR, GUTTURAL, LIQUID, NUN, QAF, OTHER };

SoundClass sound_class(char32_t c) {
  switch (c) {
    case U'\u0627':
    case U'\u0648':
    case U'\u0647':
    case U'\u06CC':  // ا و ه ی (ه before its family)
      return VOWEL;
    case U'\u0628':
    case U'\u067E':
    case U'\u0645':
    case U'\u0641':  // ب پ م ف
      return LABIAL;
    case U'\u062A':
    case U'\u062B':
    case U'\u062F':
    case U'\u0630':
    case U'\u0637':
    case U'\u0638':  // ت ث د ذ ط ظ
      return DENTAL;
    case U'\u0632':
    case U'\u0633':
    case U'\u0634':
    case U'\u0635':
    case U'\u0636':  // ز س ش ص ض
      return SIBILANT;
    case U'\u062C':
    case U'\u0686':
    case U'\u0698':
    case U'\u06A9':
    case U'\u06AF':  // ج چ ژ ک گ
      return VELAR;
    case U'\u0621':
    case U'\u062D':
    case U'\u062E':
    case U'\u0639':
    case U'\u063A':  // ء ح خ ع غ
      return GUTTURAL;
    case U'\u0631':
    case U'\u0644':  // ر ل
      return LIQUID;
    case U'\u0646': return NUN;
    case U'\u0642': return QAF;
    default: return OTHER;
  }
}

char vowel_pattern_letter(char32_t c) {
  switch (c) {
    case U'\u0627': return 'A';
    case U'\u0647': return 'E';
    case U'\u0648': return 'U';
    case U'\u06CC': return 'I';
    default: return 'C';
  }
}

// Pair scores in twentieths: equal 1, both vowels 0.6, one vowel 0, same family 0.7, otherwise 0.15.
std::uint32_t pair_score(char32_t a, char32_t b) {
  if (a == b) return 20;
  const SoundClass ca = sound_class(a), cb = sound_class(b);
  if (ca == VOWEL && cb == VOWEL) return 12;
  if (ca == VOWEL || cb == VOWEL) return 0;
  return ca == cb ? 14 : 3;
}

// Weights are 0.72^i = 18^i / 25^i. Over N pairs, scaling by 25^(N−1) makes every weight the integer
// 18^i·25^(N−1−i), so a similarity is an exact fraction. 26 pairs keep every product inside 128 bits;
// dictionary words have at most 20 letters (the store's cap), so every pair count is within it.
constexpr std::size_t EXACT_PAIRS = 26;

struct Powers {
  std::array<u128, EXACT_PAIRS> of18{};
  std::array<u128, EXACT_PAIRS> of25{};
  std::array<u128, EXACT_PAIRS + 1> weight_sum{};  // weight_sum[N] = Σ_{i<N} 18^i·25^(N−1−i)
  Powers() {
    of18[0] = of25[0] = 1;
    for (std::size_t i = 1; i < EXACT_PAIRS; ++i) {
      of18[i] = of18[i - 1] * 18;
      of25[i] = of25[i - 1] * 25;
    }
    for (std::size_t n = 1; n <= EXACT_PAIRS; ++n)
      for (std::size_t i = 0; i < n; ++i) weight_sum[n] += of18[i] * of25[n - 1 - i];
  }
};
const Powers& powers() {
  static const Powers table;
  return table;
}

struct U256 {
  u128 high;
  u128 low;
  friend auto operator<=>(const U256&, const U256&) = default;
};

U256 multiply(u128 a, u128 b) {
  const u128 mask = (u128{1} << 64) - 1;
  const u128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const u128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  return U256{p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (p00 & mask) | (middle << 64)};
}

U256 add(U256 a, U256 b) {
  const u128 low = a.low + b.low;
  return U256{a.high + b.high + (low < a.low ? 1 : 0), low};
}

// score = base + 100·p, with 100·p = length_factor·similar / (4·weight_sum[pairs]).
struct Candidate {
  std::uint32_t word_id;
  std::uint32_t order;          // visiting order, the tie-break
  std::int64_t base;            // 25·m + bonuses − 3·|n − n_X|
  u128 similar;                 // Σ pair score (in twentieths) × scaled weight
  std::uint32_t pairs;          // min(n, n_X)
  std::uint32_t length_factor;  // in twentieths, 6..20
  std::uint32_t suffix_match;
  bool same_metre;
  bool same_length;
  double score;  // approximate, decides whenever scores are far apart
};

u128 hundred_p_denominator(const Candidate& c) { return 4 * powers().weight_sum[c.pairs]; }

// Sign of score(a) − score(b), exactly.
int compare_exact(const Candidate& a, const Candidate& b) {
  const std::int64_t delta = a.base - b.base;
  if (delta > 100) return 1;  // 100·p lies within 0..100
  if (delta < -100) return -1;
  const u128 da = hundred_p_denominator(a), db = hundred_p_denominator(b);
  U256 left = multiply(u128{a.length_factor} * a.similar, db);
  U256 right = multiply(u128{b.length_factor} * b.similar, da);
  const u128 magnitude = delta < 0 ? static_cast<u128>(-delta) : static_cast<u128>(delta);
  if (delta != 0) {
    const U256 whole = multiply(magnitude * da, db);
    if (delta > 0)
      left = add(left, whole);
    else
      right = add(right, whole);
  }
  return left < right ? -1 : (right < left ? 1 : 0);
}

// Higher score first; equal scores keep the visiting order, which makes the order total.
bool ranks_before(const Candidate& a, const Candidate& b) {
  constexpr double CLEARLY_APART = 1e-6;  // far above the rounding error of the approximate scores
  if (a.score > b.score + CLEARLY_APART) return true;
  if (a.score < b.score - CLEARLY_APART) return false;
  const int sign = compare_exact(a, b);
  if (sign != 0) return sign > 0;
  return a.order < b.order;
}

// p with two decimals, rounded half to even on the exact fraction.
std::string two_decimals(const Candidate& c) {
  // The hundredths of p are 100·p itself.
  const u128 num = u128{c.length_factor} * c.similar;
  const u128 den = hundred_p_denominator(c);
  u128 hundredths = num / den;
  const u128 rest = num % den;
  if (2 * rest > den || (2 * rest == den && hundredths % 2 == 1)) ++hundredths;
  const auto value = static_cast<std::uint64_t>(hundredths);
  return fmt::format("{}.{:02}", value / 100, value % 100);
}

std::string_view filter_label(AbjadFilter filter) {
  switch (filter) {
    case AbjadFilter::equal: return "ابجد برابر";
    case AbjadFilter::prime: return "هر دو عدد اول";
    case AbjadFilter::ratio_int: return "یکی مضرب دیگری";
    case AbjadFilter::diff_small: return "تفاضل ≤ ۱۰";
    case AbjadFilter::ratio_golden: return "نسبت طلایی (۱.۵-۱.۷)";
    case AbjadFilter::remainder_28: return "باقیمانده یکسان بر ۲۸";
    default: return "بدون فیلتر";
  }
}

bool filter_keeps(AbjadFilter filter, std::uint32_t v, std::uint32_t x, bool v_is_prime) {
  switch (filter) {
    case AbjadFilter::equal: return x == v;
    case AbjadFilter::prime: return v_is_prime && is_prime_u32(x);
    case AbjadFilter::ratio_int: return v != 0 && x != 0 && (x % v == 0 || v % x == 0);
    case AbjadFilter::diff_small: return (x > v ? x - v : v - x) <= 10;
    case AbjadFilter::ratio_golden: {
      return near_golden_ratio(v, x, 150);  // |max/min − 1.618| < 0.15
    }
    case AbjadFilter::remainder_28: return x % 28 == v % 28;
    default: return true;
  }
}

}  // namespace

std::string qafiye_report(const Dictionary& dictionary, std::string_view input, std::uint64_t rhyme_len,
                          bool check_weight, AbjadFilter filter) {
  const std::u32string w = normalize_text(input);
  const std::size_t n = w.size();
  if (n < 2) return "واژه باید حداقل ۲ حرف داشته باشد.";

  const std::size_t key_length = rhyme_len != 0 && rhyme_len <= n ? static_cast<std::size_t>(rhyme_len) : n;
  const std::u32string_view key = std::u32string_view(w).substr(n - key_length);
  const std::string key_bytes = to_utf8(key);
  std::string pattern(n, 'C');
  std::transform(w.begin(), w.end(), pattern.begin(), vowel_pattern_letter);
  const std::uint32_t v = word_value(w, AbjadSystem::kabir);
  const bool v_is_prime = is_prime_u32(v);

  ReportWriter out;
  out.phase_title_without_gap("🎶 قافیه\u200cیاب v2");
  out.linef("واژه ورودی: {}", to_utf8(w));
  out.linef("تعداد کاراکتر: {}", n);
  out.linef("الگوی واکه\u200cای: {}", pattern);
  out.linef("کلید قافیه: «{}»  (طول = {})", key_bytes, key_length);
  out.linef("ابجد کبیر: {}", v);
  if (filter != AbjadFilter::none) out.linef("فیلتر ابجد: {}", filter_label(filter));
  out.empty_line();

  const Powers& weights = powers();
  std::vector<Candidate> candidates;
  const WordSet& words = dictionary.words;
  // On valid UTF-8 a byte suffix that starts a character is a character suffix.
  words.for_each_ending_with(key_bytes, [&](std::uint32_t id) {
    const Word x = words[id];
    if (x.letters == std::u32string_view(w)) return;
    if (!filter_keeps(filter, v, x.kabir, v_is_prime)) return;

    const std::size_t n_x = x.letters.size();
    const std::size_t pairs = std::min(n, n_x);
    const std::size_t length_gap = n > n_x ? n - n_x : n_x - n;
    Candidate c{};
    c.word_id = id;
    c.order = static_cast<std::uint32_t>(candidates.size());
    c.pairs = static_cast<std::uint32_t>(pairs);
    c.length_factor = length_gap >= 14 ? 6 : static_cast<std::uint32_t>(20 - length_gap);
    assert(pairs <= EXACT_PAIRS);
    bool matching = true;
    for (std::size_t i = 0; i < pairs; ++i) {
      const char32_t cw = w[n - 1 - i], cx = x.letters[n_x - 1 - i];
      if (matching && cw == cx)
        ++c.suffix_match;
      else
        matching = false;
      const std::uint32_t score = pair_score(cw, cx);
      c.similar += score * weights.of18[i] * weights.of25[pairs - 1 - i];
    }
    c.same_length = n_x == n;
    c.same_metre = check_weight && c.same_length &&
                   std::equal(x.letters.begin(), x.letters.end(), pattern.begin(),
                              [](char32_t letter, char p) { return vowel_pattern_letter(letter) == p; });
    c.base = 25 * static_cast<std::int64_t>(c.suffix_match) + (c.same_metre ? 30 : 0) + (c.same_length ? 8 : 0) -
             3 * static_cast<std::int64_t>(length_gap);
    c.score = static_cast<double>(c.base) + static_cast<double>(c.length_factor) * static_cast<double>(c.similar) /
                                                (4.0 * static_cast<double>(weights.weight_sum[pairs]));
    candidates.push_back(c);
  });

  const std::size_t shown = std::min(candidates.size(), QAFIYE_LIMIT);
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(shown), candidates.end(),
                    ranks_before);
  candidates.resize(shown);  // the set holds every word once, so the list has no repeats

  if (candidates.empty()) {
    out.line("(هیچ کلمه\u200cای با این کلید یافت نشد — طول قافیه را کمتر کن یا فیلتر ابجد را خاموش کن)");
    return std::move(out).take();
  }
  out.subsection(fmt::format("{} کلمه یافت شد (مرتب بر اساس شباهت آوایی)", candidates.size()));
  out.empty_line();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    const Word x = words[c.word_id];
    std::string tail;
    if (c.suffix_match >= 2) tail += fmt::format(" [پسوند {}]", c.suffix_match);
    if (c.same_metre) tail += " ⚖هم\u200cوزن";
    if (c.same_length) tail += " ✓طول";
    out.linef("{:>3}. {}  (کبیر={}، آوا={}){}", i + 1, displayed(x), x.kabir, two_decimals(c), tail);
  }
  return std::move(out).take();
}

}  // namespace velmora
