// The relation engine and its two reports.
#include "dictionary/rabete.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/number_properties.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"
#include "support/unicode_properties.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::array<std::uint32_t, 6> SYMBOLIC_DIFFERENCES{19, 28, 40, 72, 313, 786};
constexpr std::array<std::uint32_t, 6> COMMON_DIVISORS{7, 11, 13, 19, 28, 40};
// About what a line of the dictionary report takes, to reserve the report once.
constexpr std::size_t kLineBytes = 80;

// Walks the sequence 1, 2, 3, 5... until it reaches or passes n. For 4 it stops at 5 and answers
// false; for 0 the loop never runs and 1 is compared with 0, so 0 does not count as a Fibonacci
// number.
bool is_fibonacci(std::uint32_t n) {
  // The terms need 64 bits: for an n above 2971215073 the next term is 4807526976, which would
  // wrap in 32 bits.
  std::uint64_t a = 1, b = 2;
  while (a < n) {
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  return a == n;
}

// The decimal texts of a and b are each other's reverse; 0 is the empty text here.
bool mirrored(std::uint32_t a, std::uint32_t b) {
  // Zero mirrors only zero, in step with the empty text that decimal_text_for_mirror gives it.
  if (a == 0) return b == 0;
  // Without this test 120 would reverse to 21 and wrongly match 21, because the leading zero is
  // lost in the number.
  if (a % 10 == 0) return false;  // its reverse would start with 0
  // A reversed u32 can exceed 32 bits: 4294967295 becomes 5927694924. Wrapped, it could equal an
  // unrelated b.
  std::uint64_t reversed = 0;
  for (std::uint32_t n = a; n > 0; n /= 10) reversed = reversed * 10 + n % 10;
  return reversed == b;
}

std::string decimal_text_for_mirror(std::uint32_t n) { return n == 0 ? std::string() : std::to_string(n); }

// tajmi_vazi outputs tarh28 of pair sums, and tarh28 tells residues mod 28 apart, so equal outputs
// mean equal lengths and equal pair sums mod 28.
bool same_tajmi_vazi(std::u32string_view a, std::u32string_view b) {
  // The loop below indexes b by positions of a, so the lengths must agree first. Two empty words
  // pass and count as equal.
  if (a.size() != b.size()) return false;
  const std::size_t n = a.size();
  for (std::size_t k = 0; k < n; ++k) {
    // The last letter is paired with the first, closing the circle. A one-letter word is therefore
    // paired with itself.
    const std::size_t next = k + 1 == n ? 0 : k + 1;
    const std::uint32_t sum_a = letter_value(a[k], AbjadSystem::vazi) + letter_value(a[next], AbjadSystem::vazi);
    const std::uint32_t sum_b = letter_value(b[k], AbjadSystem::vazi) + letter_value(b[next], AbjadSystem::vazi);
    // Sums are compared by remainder, so pair sums of 2 and 30 count as the same.
    if (sum_a % 28 != sum_b % 28) return false;
  }
  return true;
}

// The distinct letters of a word as bits over the Arabic block, U+0600..U+06FF, which holds nearly every
// letter of the list: whether two words share a letter or one's letters lie within the other's is then a few
// operations on four words, where the scan of the list otherwise sorted every word's letters.
struct BlockLetters {
  std::array<std::uint64_t, 4> bits{};
  bool whole = true;  // every letter is in the block, so `bits` is the word's whole set
};

BlockLetters block_letters(std::u32string_view letters) {
  constexpr char32_t kBlock = 0x0600;
  BlockLetters out;
  for (const char32_t c : letters) {
    const char32_t offset = c - kBlock;  // wraps for letters below the block
    if (offset < 0x100)
      out.bits[offset >> 6] |= std::uint64_t{1} << (offset & 63);
    else
      out.whole = false;
  }
  return out;
}

// Needs sorted input like share_a_letter. The result comes out in code point order, not in the
// order of either word.
std::u32string shared_letters_of(std::u32string_view a, std::u32string_view b) {
  std::u32string out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// What the tests need of one word, computed once per word.
struct WordFacts {
  std::u32string_view letters{};
  std::uint32_t kabir = 0;
  std::uint32_t vazi = 0;
  BlockLetters block{};
  // Left empty by a scan where they cannot change an answer (see rabete_ba_dictionary).
  std::u32string_view sorted{};      // the letters by code point
  std::u32string_view letter_set{};  // the distinct letters by code point
};

bool proper_subset(const WordFacts& small, const WordFacts& large) {
  if (small.block.whole && large.block.whole) {
    bool within = true;
    bool equal = true;
    for (std::size_t i = 0; i < small.block.bits.size(); ++i) {
      within = within && (small.block.bits[i] & ~large.block.bits[i]) == 0;
      equal = equal && small.block.bits[i] == large.block.bits[i];
    }
    return within && !equal;
  }
  const std::u32string_view a = small.letter_set;
  const std::u32string_view b = large.letter_set;
  return a.size() < b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

bool share_a_letter(const WordFacts& one, const WordFacts& other) {
  if (one.block.whole && other.block.whole) {
    for (std::size_t i = 0; i < one.block.bits.size(); ++i)
      if ((one.block.bits[i] & other.block.bits[i]) != 0) return true;
    return false;
  }
  const std::u32string_view a = one.letter_set;
  const std::u32string_view b = other.letter_set;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return true;
    a[i] < b[j] ? ++i : ++j;
  }
  return false;
}

// Reused across the words of a scan so that their facts cost no allocation once the buffers grew.
class FactsBuffer {
 public:
  // Without `sets`, the sorted letters and the set are made only for a word with a letter outside the block.
  WordFacts facts_of(std::u32string_view letters, std::uint32_t kabir, bool sets = true) {
    const BlockLetters block = block_letters(letters);
    const std::uint32_t vazi = word_value(letters, AbjadSystem::vazi);
    if (!sets && block.whole) return WordFacts{letters, kabir, vazi, block};
    sorted_.assign(letters);
    // A word is a few letters: sorted in place by insertion, without a sort's setting up.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
      const char32_t c = sorted_[i];
      std::size_t j = i;
      for (; j > 0 && sorted_[j - 1] > c; --j) sorted_[j] = sorted_[j - 1];
      sorted_[j] = c;
    }
    set_.assign(sorted_);
    set_.erase(std::unique(set_.begin(), set_.end()), set_.end());
    return WordFacts{letters, kabir, vazi, block, sorted_, set_};
  }

 private:
  std::u32string sorted_;
  std::u32string set_;
};

// What every relation test of one pair may read.
struct Pair {
  // References, not copies: a Pair may be used only while both facts exist.
  const WordFacts& a;
  const WordFacts& b;
  std::uint32_t ka, kb;
  std::uint32_t difference;
  std::uint32_t sum;  // saturated at the largest u32
  bool same_word;
};

Pair pair_of(const WordFacts& a, const WordFacts& b) {
  const std::uint32_t ka = a.kabir, kb = b.kabir;
  const std::uint32_t sum =
      ka > std::numeric_limits<std::uint32_t>::max() - kb ? std::numeric_limits<std::uint32_t>::max() : ka + kb;
  return Pair{a, b, ka, kb, ka > kb ? ka - kb : kb - ka, sum, a.letters == b.letters};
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

// One word relation: its listed name, whether it holds for a pair, and how it describes a pair it holds
// for. `describe` starts from the name and both kabir values. `param` is the row's number in the two
// families (symbolic differences, common divisors) and 0 elsewhere.
struct RelationRow {
  std::string name;
  std::uint32_t param;
  bool reads_letters;       // false: `holds` reads only the two kabir values
  bool equal_lengths_only;  // `holds` is false for two words of different lengths
  // Plain function pointers, so the lambdas below cannot capture anything; a number that varies
  // between rows has to arrive through `param`.
  bool (*holds)(const Pair&, std::uint32_t param);
  void (*describe)(const Pair&, std::uint32_t param, WordRelation&);
};

// Replaces the two kabir texts that describe() filled in, for relations better shown by something
// else.
void set_values(WordRelation& r, std::string a, std::string b) {
  r.value_a = std::move(a);
  r.value_b = std::move(b);
}

// The relations in listing order; the scan mask has one bit per row.
std::vector<RelationRow> build_relation_rows() {
  std::vector<RelationRow> rows;
  // A row whose test reads only the two kabir values, one that reads the letters too, and one that reads the
  // letters and can hold only for words of equal lengths.
  const auto add = [&rows](std::string name, auto holds, auto describe, std::uint32_t param = 0) {
    rows.push_back(RelationRow{std::move(name), param, false, false, holds, describe});
  };
  const auto add_by_letters = [&rows](std::string name, auto holds, auto describe) {
    rows.push_back(RelationRow{std::move(name), 0, true, false, holds, describe});
  };
  const auto add_for_equal_lengths = [&rows](std::string name, auto holds, auto describe) {
    rows.push_back(RelationRow{std::move(name), 0, true, true, holds, describe});
  };
  add(
      "همارزش کبیر", [](const Pair& p, std::uint32_t) { return p.ka == p.kb; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("جمع ابجد کبیر هر دو برابر {} است", p.ka);
      });
  add_by_letters(
      "همارزش وضعی", [](const Pair& p, std::uint32_t) { return p.a.vazi == p.b.vazi; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, std::to_string(p.a.vazi), std::to_string(p.b.vazi));
        r.explanation = fmt::format("جمع ابجد وضعی هر دو برابر {}", p.a.vazi);
      });
  for (const std::uint32_t d : SYMBOLIC_DIFFERENCES) {
    add(
        fmt::format("تفاضل نمادین {}", d), [](const Pair& p, std::uint32_t n) { return p.difference == n; },
        [](const Pair&, std::uint32_t n, WordRelation& r) { r.explanation = fmt::format("اختلاف = {}", n); }, d);
  }
  add(
      "مضرب", [](const Pair& p, std::uint32_t) { return p.ka != 0 && p.kb != 0 && p.ka % p.kb == 0; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("{} = {} × {}", p.ka, p.kb, p.ka / p.kb);
      });
  add(
      "مضرب (معکوس)",
      [](const Pair& p, std::uint32_t) { return p.ka != 0 && p.kb != 0 && p.ka % p.kb != 0 && p.kb % p.ka == 0; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("{} = {} × {}", p.kb, p.ka, p.kb / p.ka);
      });
  add(
      "مربع کامل مشترک",
      [](const Pair& p, std::uint32_t) { return exact_square_root(p.ka) && exact_square_root(p.kb); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, fmt::format("{}²", *exact_square_root(p.ka)), fmt::format("{}²", *exact_square_root(p.kb)));
        r.explanation = "هر دو مربع کامل";
      });
  add(
      "ریشه رقمی مشترک", [](const Pair& p, std::uint32_t) { return digital_root(p.ka) == digital_root(p.kb); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, std::to_string(digital_root(p.ka)), std::to_string(digital_root(p.ka)));
        r.explanation = fmt::format("ریشه رقمی هر دو = {}", digital_root(p.ka));
      });
  add(
      "هر دو عدد اول", [](const Pair& p, std::uint32_t) { return is_prime_u32(p.ka) && is_prime_u32(p.kb); },
      [](const Pair&, std::uint32_t, WordRelation& r) { r.explanation = "هر دو عدد اول"; });
  add(
      "دوقلو\u200cهای اول",
      [](const Pair& p, std::uint32_t) { return p.difference == 2 && is_prime_u32(p.ka) && is_prime_u32(p.kb); },
      [](const Pair&, std::uint32_t, WordRelation& r) { r.explanation = "اختلاف ۲ و هر دو اول"; });
  add(
      "الگوی رقمی مشترک",
      [](const Pair& p, std::uint32_t) { return (digit_pattern_mask(p.ka) & digit_pattern_mask(p.kb)) != 0; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        const auto labels_a = digit_patterns(p.ka);
        const auto labels_b = digit_patterns(p.kb);
        std::vector<std::string_view> shared;
        for (std::string_view label : labels_a)
          if (std::find(labels_b.begin(), labels_b.end(), label) != labels_b.end()) shared.push_back(label);
        set_values(r, joined(labels_a, "+"), joined(labels_b, "+"));
        r.explanation = fmt::format("مشترک: {}", joined(shared, "، "));
      });
  add(
      "تناسب طلایی (φ)", [](const Pair& p, std::uint32_t) { return near_golden_ratio(p.ka, p.kb, 50); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("نسبت = {}", fixed_decimal(std::max(p.ka, p.kb), std::min(p.ka, p.kb), 4));
      });
  add(
      "هر دو فیبوناچی", [](const Pair& p, std::uint32_t) { return is_fibonacci(p.ka) && is_fibonacci(p.kb); },
      [](const Pair&, std::uint32_t, WordRelation& r) { r.explanation = "هر دو در توالی فیبوناچی"; });
  add(
      "فیبوناچی یک\u200cطرفه", [](const Pair& p, std::uint32_t) { return is_fibonacci(p.ka) != is_fibonacci(p.kb); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        if (!is_fibonacci(p.ka)) r.value_a = "-";
        if (!is_fibonacci(p.kb)) r.value_b = "-";
        r.explanation = "یکی در توالی فیبوناچی";
      });
  add(
      "تفاضل مربع", [](const Pair& p, std::uint32_t) { return exact_square_root(p.difference).has_value(); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("اختلاف = {}²", *exact_square_root(p.difference));
      });
  add(
      "مجموع مربع", [](const Pair& p, std::uint32_t) { return exact_square_root(p.sum).has_value(); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        r.explanation = fmt::format("مجموع = {}²", *exact_square_root(p.sum));
      });
  for (const std::uint32_t d : COMMON_DIVISORS) {
    add(
        fmt::format("بخش\u200cپذیر مشترک بر {}", d),
        [](const Pair& p, std::uint32_t n) { return p.ka % n == 0 && p.kb % n == 0; },
        [](const Pair&, std::uint32_t n, WordRelation& r) {
          r.explanation = fmt::format("هر دو بخش\u200cپذیر بر {}", n);
        },
        d);
  }
  add(
      "آینه\u200cای", [](const Pair& p, std::uint32_t) { return mirrored(p.ka, p.kb); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, decimal_text_for_mirror(p.ka), decimal_text_for_mirror(p.kb));
        r.explanation = "ارقام یکی معکوس دیگری";
      });
  add_for_equal_lengths(
      "تجمیع ترتیبی یکسان", [](const Pair& p, std::uint32_t) { return same_tajmi_vazi(p.a.letters, p.b.letters); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(tajmi_vazi(p.a.letters)), to_utf8(tajmi_vazi(p.b.letters)));
        r.explanation = "خروجی تجمیع ترتیبی یکی است";
      });
  add(
      "طرح ۲۸ یکسان", [](const Pair& p, std::uint32_t) { return p.ka % 28 == p.kb % 28; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, std::to_string(p.ka % 28), std::to_string(p.kb % 28));
        r.explanation = fmt::format("هر دو باقیمانده {}", p.ka % 28);
      });
  // sadr_moakhar and laqt permute positions by length alone, and tadvir maps letters one to one,
  // so their outputs agree exactly when the words do.
  add_for_equal_lengths(
      "تکسیر یکسان", [](const Pair& p, std::uint32_t) { return p.same_word; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(sadr_moakhar(p.a.letters)), to_utf8(sadr_moakhar(p.b.letters)));
        r.explanation = "تکسیر صدر و مؤخر یکی است";
      });
  add_for_equal_lengths(
      "لقط ۴ یکسان", [](const Pair& p, std::uint32_t) { return p.same_word; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(laqt(p.a.letters, 4)), to_utf8(laqt(p.b.letters, 4)));
        r.explanation = "لقط با گام ۴ یکی است";
      });
  // A descent chain starts with the number itself.
  add(
      "تنزل یکسان", [](const Pair& p, std::uint32_t) { return p.ka == p.kb; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, descent_chain(p.ka), descent_chain(p.kb));
        r.explanation = "مسیر تنزل یکی است";
      });
  add_for_equal_lengths(
      "آناگرام", [](const Pair& p, std::uint32_t) { return !p.same_word && p.a.sorted == p.b.sorted; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(p.a.letters), to_utf8(p.b.letters));
        r.explanation = "همان حروف با ترتیب متفاوت";
      });
  add_by_letters(
      "زیرمجموعه حروف", [](const Pair& p, std::uint32_t) { return proper_subset(p.a, p.b); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(unique_letters(p.a.letters)), to_utf8(unique_letters(p.b.letters)));
        r.explanation = fmt::format("حروف «{}» داخل «{}»", to_utf8(p.a.letters), to_utf8(p.b.letters));
      });
  add_by_letters(
      "زیرمجموعه حروف (معکوس)", [](const Pair& p, std::uint32_t) { return proper_subset(p.b, p.a); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(unique_letters(p.a.letters)), to_utf8(unique_letters(p.b.letters)));
        r.explanation = fmt::format("حروف «{}» داخل «{}»", to_utf8(p.b.letters), to_utf8(p.a.letters));
      });
  add_by_letters(
      "حروف مشترک", [](const Pair& p, std::uint32_t) { return share_a_letter(p.a, p.b); },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, fmt::format("{} حرف", p.a.letter_set.size()), fmt::format("{} حرف", p.b.letter_set.size()));
        r.explanation = fmt::format("مشترک: {}", to_utf8(shared_letters_of(p.a.letter_set, p.b.letter_set)));
      });
  add_for_equal_lengths(
      "تدویر یکسان", [](const Pair& p, std::uint32_t) { return p.same_word; },
      [](const Pair& p, std::uint32_t, WordRelation& r) {
        set_values(r, to_utf8(tadvir(p.a.letters, 5)), to_utf8(tadvir(p.b.letters, 5)));
        r.explanation = "تدویر ۵ گام یکی است";
      });
  return rows;
}

const std::vector<RelationRow>& relation_rows() {
  static const std::vector<RelationRow> rows = [] {
    std::vector<RelationRow> built = build_relation_rows();
    // The table has 37 rows now. Past 64, shifting a 64-bit mask by the row number would be
    // undefined, so the program stops instead.
    if (built.size() > 64) std::abort();  // the scan mask has one bit per row
    return built;
  }();
  return rows;
}

using RelationMask = std::uint64_t;

RelationMask rows_where(bool RelationRow::*flag) {
  RelationMask rows = 0;
  for (std::size_t i = 0; i < relation_rows().size(); ++i)
    if (relation_rows()[i].*flag) rows |= RelationMask{1} << i;
  return rows;
}

RelationMask all_rows() {
  static const RelationMask mask =
      relation_rows().size() == 64 ? ~RelationMask{0} : (RelationMask{1} << relation_rows().size()) - 1;
  return mask;
}

// The rows that read the words' letters; the others hold alike for every word of one value.
RelationMask rows_reading_letters() {
  static const RelationMask mask = rows_where(&RelationRow::reads_letters);
  return mask;
}

// The rows that can hold only for words of equal lengths, which a scan of the list need not ask of the others.
RelationMask rows_for_equal_lengths() {
  static const RelationMask mask = rows_where(&RelationRow::equal_lengths_only);
  return mask;
}

// Which of the rows in `tested` hold for the pair.
RelationMask relation_mask(const WordFacts& a, const WordFacts& b, RelationMask tested = ~RelationMask{0}) {
  const Pair pair = pair_of(a, b);
  const std::vector<RelationRow>& rows = relation_rows();
  RelationMask mask = 0;
  // Only the tested rows are visited: a scan of the list tests the eight that read letters, word by word.
  for (RelationMask left = tested & all_rows(); left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(left));
    if (rows[i].holds(pair, rows[i].param)) mask |= RelationMask{1} << i;
  }
  return mask;
}

// Call this only for a row that holds for these facts: some descriptions divide by a kabir value
// or dereference a square root without checking.
WordRelation describe(const RelationRow& row, const WordFacts& a, const WordFacts& b) {
  WordRelation r{row.name, std::to_string(a.kabir), std::to_string(b.kabir), {}};
  row.describe(pair_of(a, b), row.param, r);
  return r;
}

// The first two pieces of the input between runs of Unicode white space.
std::vector<std::u32string_view> first_two_pieces(std::u32string_view text) {
  std::vector<std::u32string_view> pieces;
  std::size_t i = 0;
  // Stops at two pieces, so further words in the input are ignored. The views point into `text`,
  // which must outlive them.
  while (i < text.size() && pieces.size() < 2) {
    while (i < text.size() && is_white_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_white_space(text[i])) ++i;
    // Trailing white space takes the scan to the end with nothing collected; this test keeps an
    // empty piece out.
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

}  // namespace

std::vector<WordRelation> find_relations(std::u32string_view a, std::u32string_view b) {
  // One buffer per word: with a shared one, the second facts_of call would overwrite the sorted
  // letters that the first facts still view.
  FactsBuffer buffer_a, buffer_b;
  const WordFacts facts_a = buffer_a.facts_of(a, word_value(a, AbjadSystem::kabir));
  const WordFacts facts_b = buffer_b.facts_of(b, word_value(b, AbjadSystem::kabir));
  const RelationMask mask = relation_mask(facts_a, facts_b);
  const std::vector<RelationRow>& rows = relation_rows();
  std::vector<WordRelation> relations;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (mask & (RelationMask{1} << i)) relations.push_back(describe(rows[i], facts_a, facts_b));
  return relations;
}

// Splits the decoded input before normalizing each piece. Input with fewer than two words gets a
// usage hint as its ordinary return text, not an error.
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

Result<std::string> rabete_ba_dictionary(const Dictionary& dictionary, std::string_view word) {
  const std::u32string w = normalize_text(word);
  const std::uint32_t k = word_value(w, AbjadSystem::kabir);
  if (k == 0) return failure(ErrorCode::invalid_input, "واژه نامعتبر");

  ReportWriter out;
  out.phase_title_without_gap(fmt::format("روابط «{}» (کبیر {}) با کل دیکشنری", to_utf8(w), k));

  FactsBuffer buffer_w, buffer_x;
  const WordFacts facts_w = buffer_w.facts_of(w, k);
  const std::uint64_t highest_value = std::uint64_t{2} * k;
  std::size_t recorded = 0;
  const AbjadIndex& index = dictionary.abjad_index;
  const RelationMask by_letters = rows_reading_letters();
  const RelationMask by_letters_of_any_length = by_letters & ~rows_for_equal_lengths();
  // Most lines share their relations with others: each set of names is joined once a call, arrow and all,
  // rather than a name at a time a line (a list of short appends, slow in the web edition's core).
  // A few dozen sets at most, the latest most often met again (the words of one value share theirs).
  std::vector<std::pair<RelationMask, std::string>> line_ends;
  const auto line_end = [&line_ends](RelationMask mask) -> const std::string& {
    for (auto it = line_ends.rbegin(); it != line_ends.rend(); ++it)
      if (it->first == mask) return it->second;
    std::string& end = line_ends.emplace_back(mask, " ←").second;
    std::string_view separator = " ";
    const std::vector<RelationRow>& rows = relation_rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!(mask & (RelationMask{1} << r))) continue;
      end.append(separator).append(rows[r].name);
      separator = "، ";
    }
    return end;
  };
  out.reserve(RABETE_RECORD_LIMIT * kLineBytes);
  // Groups come by ascending value, so the first one above 2k ends the walk.
  for (std::size_t g = 0; g < index.group_count() && recorded < RABETE_RECORD_LIMIT; ++g) {
    const ValueGroup group = index.group(g);
    if (group.value > highest_value) break;
    const RelationMask by_value = relation_mask(facts_w, WordFacts{.kabir = group.value}, ~by_letters);
    const std::size_t examined = std::min(group.words.size(), RABETE_WORDS_PER_VALUE);
    for (std::size_t i = 0; i < examined && recorded < RABETE_RECORD_LIMIT; ++i) {
      const Word x = group.words[i];
      if (x.letters == std::u32string_view(w)) continue;
      // The sorted letters answer only whether two words are anagrams, which needs equal lengths and values,
      // and the sets only where a word has a letter outside the block.
      const bool sets = !facts_w.block.whole || (x.letters.size() == w.size() && x.kabir == k);
      const WordFacts facts_x = buffer_x.facts_of(x.letters, x.kabir, sets);
      const RelationMask tested = x.letters.size() == w.size() ? by_letters : by_letters_of_any_length;
      const RelationMask mask = by_value | relation_mask(facts_w, facts_x, tested);
      if (mask == 0) continue;
      out.line_by([&](std::string& text) {
        text += "• ";
        x.append_display(text);
        text += line_end(mask);
      });
      ++recorded;
    }
  }
  out.empty_line();
  out.linef("مجموع: {} واژه مرتبط", recorded);
  return std::move(out).take();
}

}  // namespace velmora
