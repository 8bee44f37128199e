// The relation engine and its two reports.
#include "dictionary/rabete.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/number_properties.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"

namespace velmora {

namespace {

constexpr std::array<std::uint32_t, 6> SYMBOLIC_DIFFERENCES{19, 28, 40, 72, 313, 786};
constexpr std::array<std::uint32_t, 6> COMMON_DIVISORS{7, 11, 13, 19, 28, 40};

// One slot per entry that can be listed, in listing order; the dictionary scan only needs the mask.
enum Slot : unsigned {
  same_kabir,
  same_vazi,
  symbolic_difference,  // one slot per SYMBOLIC_DIFFERENCES entry
  multiple = symbolic_difference + SYMBOLIC_DIFFERENCES.size(),
  multiple_reverse,
  both_squares,
  same_digital_root,
  both_prime,
  twin_primes,
  shared_digit_pattern,
  golden_ratio,
  both_fibonacci,
  one_fibonacci,
  square_difference,
  square_sum,
  common_divisor,  // one slot per COMMON_DIVISORS entry
  mirror = common_divisor + COMMON_DIVISORS.size(),
  same_tajmi,
  same_tarh28,
  same_taksir,
  same_laqt,
  same_descent,
  anagram,
  letter_subset,
  letter_subset_reverse,
  shared_letters,
  same_tadvir,
  slot_count
};
static_assert(slot_count <= 64);
using SlotMask = std::uint64_t;
constexpr SlotMask bit(unsigned slot) { return SlotMask{1} << slot; }

std::optional<std::uint32_t> exact_square_root(std::uint32_t n) {
  const auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  if (root * root == n) return static_cast<std::uint32_t>(root);
  return std::nullopt;
}

bool is_fibonacci(std::uint32_t n) {
  std::uint64_t a = 1, b = 2;
  while (a < n) {
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  return a == n;
}

// Bits of digit_patterns' labels (ascending, descending, all equal, palindrome), without allocating.
unsigned pattern_mask(std::uint32_t n) {
  if (n < 10) return 0;
  std::array<std::uint8_t, 10> digits{};
  std::size_t count = 0;
  for (; n > 0; n /= 10) digits[count++] = static_cast<std::uint8_t>(n % 10);
  std::reverse(digits.begin(), digits.begin() + count);
  bool ascending = true, descending = true, all_equal = true, palindrome = true;
  for (std::size_t i = 1; i < count; ++i) {
    ascending = ascending && digits[i] >= digits[i - 1];
    descending = descending && digits[i] <= digits[i - 1];
    all_equal = all_equal && digits[i] == digits[0];
  }
  for (std::size_t i = 0; i < count / 2; ++i) palindrome = palindrome && digits[i] == digits[count - 1 - i];
  return (ascending ? 1u : 0u) | (descending ? 2u : 0u) | (all_equal ? 4u : 0u) | (palindrome ? 8u : 0u);
}

// |max/min − 1.618| < 0.05, decided in integers so that no rounding can move a boundary ratio.
bool near_golden_ratio(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t high = std::max(a, b), low = std::min(a, b);
  return 1568 * low < 1000 * high && 1000 * high < 1668 * low;
}

// The decimal texts of a and b are each other's reverse; 0 is the empty text here.
bool mirrored(std::uint32_t a, std::uint32_t b) {
  if (a == 0) return b == 0;
  if (a % 10 == 0) return false;  // its reverse would start with 0
  std::uint64_t reversed = 0;
  for (std::uint32_t n = a; n > 0; n /= 10) reversed = reversed * 10 + n % 10;
  return reversed == b;
}

std::string decimal_text_for_mirror(std::uint32_t n) { return n == 0 ? std::string() : std::to_string(n); }

// num / den written with `decimals` digits after the point, rounded half to even on the exact value.
std::string fixed_decimal(std::uint64_t num, std::uint64_t den, unsigned decimals) {
  std::uint64_t scale = 1;
  for (unsigned i = 0; i < decimals; ++i) scale *= 10;
  std::uint64_t whole = num / den;
  const std::uint64_t scaled = num % den * scale;
  std::uint64_t fraction = scaled / den;
  const std::uint64_t rest = scaled % den;
  if (2 * rest > den || (2 * rest == den && fraction % 2 == 1)) ++fraction;
  if (fraction == scale) {
    ++whole;
    fraction = 0;
  }
  return fmt::format("{}.{:0{}}", whole, fraction, decimals);
}

// tajmi_vazi outputs tarh28 of pair sums, and tarh28 tells residues mod 28 apart, so equal outputs
// mean equal lengths and equal pair sums mod 28.
bool same_tajmi_vazi(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t n = a.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = k + 1 == n ? 0 : k + 1;
    const std::uint32_t sum_a = letter_value(a[k], AbjadSystem::vazi) + letter_value(a[next], AbjadSystem::vazi);
    const std::uint32_t sum_b = letter_value(b[k], AbjadSystem::vazi) + letter_value(b[next], AbjadSystem::vazi);
    if (sum_a % 28 != sum_b % 28) return false;
  }
  return true;
}

bool proper_subset(std::u32string_view small, std::u32string_view large) {
  return small.size() < large.size() && std::includes(large.begin(), large.end(), small.begin(), small.end());
}

bool share_a_letter(std::u32string_view a, std::u32string_view b) {
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return true;
    a[i] < b[j] ? ++i : ++j;
  }
  return false;
}

std::u32string shared_letters_of(std::u32string_view a, std::u32string_view b) {
  std::u32string out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// What the tests need of one word, computed once per word.
struct WordFacts {
  std::u32string_view letters;
  std::uint32_t kabir = 0;
  std::uint32_t vazi = 0;
  std::u32string_view sorted;      // the letters by code point
  std::u32string_view letter_set;  // the distinct letters by code point
};

// Reused across the words of a scan so that their facts cost no allocation once the buffers grew.
class FactsBuffer {
 public:
  WordFacts facts_of(std::u32string_view letters, std::uint32_t kabir) {
    sorted_.assign(letters);
    std::sort(sorted_.begin(), sorted_.end());
    set_.assign(sorted_);
    set_.erase(std::unique(set_.begin(), set_.end()), set_.end());
    return WordFacts{letters, kabir, word_value(letters, AbjadSystem::vazi), sorted_, set_};
  }

 private:
  std::u32string sorted_;
  std::u32string set_;
};

SlotMask relation_mask(const WordFacts& a, const WordFacts& b) {
  SlotMask mask = 0;
  const std::uint32_t ka = a.kabir, kb = b.kabir;
  const std::uint32_t difference = ka > kb ? ka - kb : kb - ka;
  const std::uint32_t sum = ka > std::numeric_limits<std::uint32_t>::max() - kb
                                ? std::numeric_limits<std::uint32_t>::max()
                                : ka + kb;
  const bool same_word = a.letters == b.letters;

  if (ka == kb) mask |= bit(same_kabir);
  if (a.vazi == b.vazi) mask |= bit(same_vazi);
  for (unsigned i = 0; i < SYMBOLIC_DIFFERENCES.size(); ++i)
    if (difference == SYMBOLIC_DIFFERENCES[i]) mask |= bit(symbolic_difference + i);
  if (ka != 0 && kb != 0) {
    if (ka % kb == 0) mask |= bit(multiple);
    else if (kb % ka == 0) mask |= bit(multiple_reverse);
  }
  if (exact_square_root(ka) && exact_square_root(kb)) mask |= bit(both_squares);
  if (digital_root(ka) == digital_root(kb)) mask |= bit(same_digital_root);
  if (is_prime_u32(ka) && is_prime_u32(kb)) {
    mask |= bit(both_prime);
    if (difference == 2) mask |= bit(twin_primes);
  }
  if (pattern_mask(ka) & pattern_mask(kb)) mask |= bit(shared_digit_pattern);
  if (ka != 0 && kb != 0 && near_golden_ratio(ka, kb)) mask |= bit(golden_ratio);
  const bool fibonacci_a = is_fibonacci(ka), fibonacci_b = is_fibonacci(kb);
  if (fibonacci_a && fibonacci_b) mask |= bit(both_fibonacci);
  else if (fibonacci_a != fibonacci_b) mask |= bit(one_fibonacci);
  if (exact_square_root(difference)) mask |= bit(square_difference);
  if (exact_square_root(sum)) mask |= bit(square_sum);
  for (unsigned i = 0; i < COMMON_DIVISORS.size(); ++i)
    if (ka % COMMON_DIVISORS[i] == 0 && kb % COMMON_DIVISORS[i] == 0) mask |= bit(common_divisor + i);
  if (mirrored(ka, kb)) mask |= bit(mirror);
  if (same_tajmi_vazi(a.letters, b.letters)) mask |= bit(same_tajmi);
  if (ka % 28 == kb % 28) mask |= bit(same_tarh28);
  // sadr_moakhar and laqt permute positions by length alone, and tadvir maps letters one to one,
  // so their outputs agree exactly when the words do.
  if (same_word) mask |= bit(same_taksir) | bit(same_laqt);
  if (ka == kb) mask |= bit(same_descent);  // a descent chain starts with the number itself
  if (!same_word && a.sorted == b.sorted) mask |= bit(anagram);
  if (proper_subset(a.letter_set, b.letter_set)) mask |= bit(letter_subset);
  else if (proper_subset(b.letter_set, a.letter_set)) mask |= bit(letter_subset_reverse);
  if (share_a_letter(a.letter_set, b.letter_set)) mask |= bit(shared_letters);
  if (same_word) mask |= bit(same_tadvir);
  return mask;
}

std::string slot_name(unsigned slot) {
  if (slot >= symbolic_difference && slot < multiple)
    return fmt::format("تفاضل نمادین {}", SYMBOLIC_DIFFERENCES[slot - symbolic_difference]);
  if (slot >= common_divisor && slot < mirror)
    return fmt::format("بخش\u200cپذیر مشترک بر {}", COMMON_DIVISORS[slot - common_divisor]);
  switch (slot) {
    case same_kabir: return "همارزش کبیر";
    case same_vazi: return "همارزش وضعی";
    case multiple: return "مضرب";
    case multiple_reverse: return "مضرب (معکوس)";
    case both_squares: return "مربع کامل مشترک";
    case same_digital_root: return "ریشه رقمی مشترک";
    case both_prime: return "هر دو عدد اول";
    case twin_primes: return "دوقلو\u200cهای اول";
    case shared_digit_pattern: return "الگوی رقمی مشترک";
    case golden_ratio: return "تناسب طلایی (φ)";
    case both_fibonacci: return "هر دو فیبوناچی";
    case one_fibonacci: return "فیبوناچی یک\u200cطرفه";
    case square_difference: return "تفاضل مربع";
    case square_sum: return "مجموع مربع";
    case mirror: return "آینه\u200cای";
    case same_tajmi: return "تجمیع ترتیبی یکسان";
    case same_tarh28: return "طرح ۲۸ یکسان";
    case same_taksir: return "تکسیر یکسان";
    case same_laqt: return "لقط ۴ یکسان";
    case same_descent: return "تنزل یکسان";
    case anagram: return "آناگرام";
    case letter_subset: return "زیرمجموعه حروف";
    case letter_subset_reverse: return "زیرمجموعه حروف (معکوس)";
    case shared_letters: return "حروف مشترک";
    case same_tadvir: return "تدویر یکسان";
    default: return {};
  }
}

std::string joined(const std::vector<std::string_view>& labels, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i) out += separator;
    out += labels[i];
  }
  return out;
}

std::string descent_chain(std::uint32_t n) { return number_list(digit_descent(n)); }

// The values and explanation of a relation known to hold.
WordRelation describe(unsigned slot, const WordFacts& a, const WordFacts& b) {
  const std::uint32_t ka = a.kabir, kb = b.kabir;
  WordRelation r{slot_name(slot), std::to_string(ka), std::to_string(kb), {}};
  if (slot >= symbolic_difference && slot < multiple) {
    r.explanation = fmt::format("اختلاف = {}", SYMBOLIC_DIFFERENCES[slot - symbolic_difference]);
    return r;
  }
  if (slot >= common_divisor && slot < mirror) {
    r.explanation = fmt::format("هر دو بخش\u200cپذیر بر {}", COMMON_DIVISORS[slot - common_divisor]);
    return r;
  }
  const std::uint32_t difference = ka > kb ? ka - kb : kb - ka;
  const std::uint32_t sum = ka > std::numeric_limits<std::uint32_t>::max() - kb
                                ? std::numeric_limits<std::uint32_t>::max()
                                : ka + kb;
  switch (slot) {
    case same_kabir: r.explanation = fmt::format("جمع ابجد کبیر هر دو برابر {} است", ka); break;
    case same_vazi:
      r.value_a = std::to_string(a.vazi);
      r.value_b = std::to_string(b.vazi);
      r.explanation = fmt::format("جمع ابجد وضعی هر دو برابر {}", a.vazi);
      break;
    case multiple: r.explanation = fmt::format("{} = {} × {}", ka, kb, ka / kb); break;
    case multiple_reverse: r.explanation = fmt::format("{} = {} × {}", kb, ka, kb / ka); break;
    case both_squares:
      r.value_a = fmt::format("{}²", *exact_square_root(ka));
      r.value_b = fmt::format("{}²", *exact_square_root(kb));
      r.explanation = "هر دو مربع کامل";
      break;
    case same_digital_root:
      r.value_a = r.value_b = std::to_string(digital_root(ka));
      r.explanation = fmt::format("ریشه رقمی هر دو = {}", digital_root(ka));
      break;
    case both_prime: r.explanation = "هر دو عدد اول"; break;
    case twin_primes: r.explanation = "اختلاف ۲ و هر دو اول"; break;
    case shared_digit_pattern: {
      const auto labels_a = digit_patterns(ka);
      const auto labels_b = digit_patterns(kb);
      std::vector<std::string_view> shared;
      for (std::string_view label : labels_a)
        if (std::find(labels_b.begin(), labels_b.end(), label) != labels_b.end()) shared.push_back(label);
      r.value_a = joined(labels_a, "+");
      r.value_b = joined(labels_b, "+");
      r.explanation = fmt::format("مشترک: {}", joined(shared, "، "));
      break;
    }
    case golden_ratio:
      r.explanation = fmt::format("نسبت = {}", fixed_decimal(std::max(ka, kb), std::min(ka, kb), 4));
      break;
    case both_fibonacci: r.explanation = "هر دو در توالی فیبوناچی"; break;
    case one_fibonacci:
      if (!is_fibonacci(ka)) r.value_a = "-";
      if (!is_fibonacci(kb)) r.value_b = "-";
      r.explanation = "یکی در توالی فیبوناچی";
      break;
    case square_difference: r.explanation = fmt::format("اختلاف = {}²", *exact_square_root(difference)); break;
    case square_sum: r.explanation = fmt::format("مجموع = {}²", *exact_square_root(sum)); break;
    case mirror:
      r.value_a = decimal_text_for_mirror(ka);
      r.value_b = decimal_text_for_mirror(kb);
      r.explanation = "ارقام یکی معکوس دیگری";
      break;
    case same_tajmi:
      r.value_a = to_utf8(tajmi_vazi(a.letters));
      r.value_b = to_utf8(tajmi_vazi(b.letters));
      r.explanation = "خروجی تجمیع ترتیبی یکی است";
      break;
    case same_tarh28:
      r.value_a = std::to_string(ka % 28);
      r.value_b = std::to_string(kb % 28);
      r.explanation = fmt::format("هر دو باقیمانده {}", ka % 28);
      break;
    case same_taksir:
      r.value_a = to_utf8(sadr_moakhar(a.letters));
      r.value_b = to_utf8(sadr_moakhar(b.letters));
      r.explanation = "تکسیر صدر و مؤخر یکی است";
      break;
    case same_laqt:
      r.value_a = to_utf8(laqt(a.letters, 4));
      r.value_b = to_utf8(laqt(b.letters, 4));
      r.explanation = "لقط با گام ۴ یکی است";
      break;
    case same_descent:
      r.value_a = descent_chain(ka);
      r.value_b = descent_chain(kb);
      r.explanation = "مسیر تنزل یکی است";
      break;
    case anagram:
      r.value_a = to_utf8(a.letters);
      r.value_b = to_utf8(b.letters);
      r.explanation = "همان حروف با ترتیب متفاوت";
      break;
    case letter_subset:
    case letter_subset_reverse: {
      r.value_a = to_utf8(unique_letters(a.letters));
      r.value_b = to_utf8(unique_letters(b.letters));
      const bool forward = slot == letter_subset;
      r.explanation = fmt::format("حروف «{}» داخل «{}»", to_utf8(forward ? a.letters : b.letters),
                                  to_utf8(forward ? b.letters : a.letters));
      break;
    }
    case shared_letters:
      r.value_a = fmt::format("{} حرف", a.letter_set.size());
      r.value_b = fmt::format("{} حرف", b.letter_set.size());
      r.explanation = fmt::format("مشترک: {}", to_utf8(shared_letters_of(a.letter_set, b.letter_set)));
      break;
    case same_tadvir:
      r.value_a = to_utf8(tadvir(a.letters, 5));
      r.value_b = to_utf8(tadvir(b.letters, 5));
      r.explanation = "تدویر ۵ گام یکی است";
      break;
    default: break;
  }
  return r;
}

// The first two pieces of the input between runs of Unicode white space.
std::vector<std::u32string_view> first_two_pieces(std::u32string_view text) {
  std::vector<std::u32string_view> pieces;
  std::size_t i = 0;
  while (i < text.size() && pieces.size() < 2) {
    while (i < text.size() && u_isUWhiteSpace(static_cast<UChar32>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !u_isUWhiteSpace(static_cast<UChar32>(text[i]))) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

}  // namespace

std::vector<WordRelation> find_relations(std::u32string_view a, std::u32string_view b) {
  FactsBuffer buffer_a, buffer_b;
  const WordFacts facts_a = buffer_a.facts_of(a, word_value(a, AbjadSystem::kabir));
  const WordFacts facts_b = buffer_b.facts_of(b, word_value(b, AbjadSystem::kabir));
  const SlotMask mask = relation_mask(facts_a, facts_b);
  std::vector<WordRelation> relations;
  for (unsigned slot = 0; slot < slot_count; ++slot)
    if (mask & bit(slot)) relations.push_back(describe(slot, facts_a, facts_b));
  return relations;
}

std::string rabete_do_kalame(std::string_view input) {
  const std::u32string text = decode_utf8(input);
  const auto pieces = first_two_pieces(text);
  if (pieces.size() < 2) return "دو واژه با فاصله وارد کن. مثال: محمد علی";

  const std::u32string a = normalize_text(pieces[0]);
  const std::u32string b = normalize_text(pieces[1]);
  ReportWriter out;
  out.phase_title_without_gap("ماتریس روابط دو واژه");
  out.linef("واژه ۱: {} (کبیر {})", to_utf8(a), word_value(a, AbjadSystem::kabir));
  out.linef("واژه ۲: {} (کبیر {})", to_utf8(b), word_value(b, AbjadSystem::kabir));
  out.empty_line();

  const auto relations = find_relations(a, b);
  if (relations.empty()) {
    out.line("هیچ رابطه\u200cای از ۲۴ رابطه یافت نشد.");
    return std::move(out).take();
  }
  out.linef("{} رابطه یافت شد:", relations.size());
  out.empty_line();
  for (std::size_t i = 0; i < relations.size(); ++i) {
    const WordRelation& r = relations[i];
    out.linef("{}. 【{}】", i + 1, r.name);
    out.linef("   مقادیر: A={}  B={}", r.value_a, r.value_b);
    out.linef("   {}", r.explanation);
    out.empty_line();
  }
  return std::move(out).take();
}

Outcome rabete_ba_dictionary(const Dictionary& dictionary, std::string_view word) {
  const std::u32string w = normalize_text(word);
  const std::uint32_t k = word_value(w, AbjadSystem::kabir);
  if (k == 0) return Outcome::failure("واژه نامعتبر");

  ReportWriter out;
  out.phase_title_without_gap(fmt::format("روابط «{}» (کبیر {}) با کل دیکشنری", to_utf8(w), k));

  FactsBuffer buffer_w, buffer_x;
  const WordFacts facts_w = buffer_w.facts_of(w, k);
  const std::uint64_t highest_value = std::uint64_t{2} * k;
  std::size_t recorded = 0;
  const AbjadIndex& index = dictionary.abjad_index;
  // Groups come by ascending value, so the first one above 2k ends the walk.
  for (std::size_t g = 0; g < index.group_count() && recorded < RABETE_RECORD_LIMIT; ++g) {
    const ValueGroup group = index.group(g);
    if (group.value > highest_value) break;
    const std::size_t examined = std::min(group.words.size(), RABETE_WORDS_PER_VALUE);
    for (std::size_t i = 0; i < examined && recorded < RABETE_RECORD_LIMIT; ++i) {
      const Word x = group.words[i];
      if (x.letters == std::u32string_view(w)) continue;
      const WordFacts facts_x = buffer_x.facts_of(x.letters, x.kabir);
      const SlotMask mask = relation_mask(facts_w, facts_x);
      if (mask == 0) continue;
      out.append("• ");
      out.append(x.text);
      out.append(" ← ");
      bool first = true;
      for (unsigned slot = 0; slot < slot_count; ++slot) {
        if (!(mask & bit(slot))) continue;
        if (!first) out.append("، ");
        out.append(slot_name(slot));
        first = false;
      }
      out.line("");
      ++recorded;
    }
  }
  out.empty_line();
  out.linef("مجموع: {} واژه مرتبط", recorded);
  return Outcome::success(std::move(out).take());
}

}  // namespace velmora
