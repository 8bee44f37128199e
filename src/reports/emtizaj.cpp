// Phase 2: mixtures of the report's letters by letter class and by position.
#include "reports/emtizaj.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "abjad/letter_classes.hpp"
#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Round i takes letter i of each non-empty bucket in turn, short buckets starting over.
std::u32string deal_buckets(const std::vector<std::u32string>& buckets, std::size_t rounds) {
  std::u32string out;
  for (std::size_t i = 0; i < rounds; ++i) {
    for (const std::u32string& bucket : buckets) {
      if (!bucket.empty()) out += bucket[i % bucket.size()];
    }
  }
  return out;
}

// One bucket per listed class, in the list's order; letters of any other class are dropped.
template <class Class>
std::u32string mix_by_class(std::u32string_view text, std::optional<Class> (*class_of)(char32_t),
                            std::initializer_list<Class> classes, std::size_t rounds) {
  std::vector<std::u32string> buckets(classes.size());
  for (const char32_t letter : text) {
    const auto value = class_of(letter);
    if (!value) continue;
    const auto found = std::find(classes.begin(), classes.end(), *value);
    if (found != classes.end()) buckets[found - classes.begin()] += letter;
  }
  return deal_buckets(buckets, rounds);
}

// Brotherly letters first; every other code point, letter or not, in the second bucket.
std::u32string brotherly_mix(std::u32string_view text) {
  std::vector<std::u32string> buckets(2);
  for (const char32_t letter : text) buckets[brotherly_class(letter) == Brotherly::brotherly ? 0 : 1] += letter;
  return deal_buckets(buckets, 8);
}

std::u32string with_spelling(std::u32string_view text) {
  const std::u32string spelled = lafz(text);
  std::u32string out;
  for (std::size_t m = 0; m < std::max(text.size(), spelled.size()); ++m) {
    if (m < text.size()) out += text[m];
    if (m < spelled.size()) out += spelled[m];
  }
  return out;
}

// Thirds A, B, C (C takes the remainder): A and B in pairs, each pair followed by C's letter.
std::u32string all_letters_balance(std::u32string_view text) {
  const std::size_t n = text.size();
  if (n <= 2) return std::u32string(text);
  const std::size_t k = n / 3;
  const std::u32string_view c = text.substr(2 * k);
  std::u32string out;
  for (std::size_t m = 0; m < std::max(k, c.size()); ++m) {
    if (m < k) {
      out += text[m];
      out += text[k + m];
    }
    if (m < c.size()) out += c[m];
  }
  return out;
}

// One letter from each third per step; the remainder after three equal thirds is left out.
std::u32string equal_thirds(std::u32string_view text) {
  const std::size_t n = text.size();
  if (n <= 2) return std::u32string(text);
  const std::size_t k = n / 3;
  std::u32string out;
  for (std::size_t d = 0; d < k; ++d) {
    out += text[d];
    out += text[k + d];
    out += text[2 * k + d];
  }
  return out;
}

// First half interleaved with the second; with an odd count the last letter comes last.
std::u32string halves_interleaved(std::u32string_view text) {
  const std::size_t n = text.size();
  if (n <= 3) return std::u32string(text);
  const std::size_t h = n / 2;
  std::u32string out;
  for (std::size_t i = 0; i < h; ++i) {
    out += text[i];
    out += text[h + i];
  }
  if (n % 2 == 1) out += text.back();
  return out;
}

}  // namespace

void write_emtizaj_block(ReportWriter& out, std::string_view input) {
  const std::u32string t = normalize_text(input);
  if (t.empty()) return;

  const auto result = [&out](std::u32string_view letters, bool then_empty_line = true) {
    out.line(to_utf8(letters));
    if (then_empty_line) out.empty_line();
  };
  out.phase_title("فاز ۲: امتزاجات");
  out.subsection("با طبایع");
  result(
      mix_by_class(t, temperament, {Temperament::fire, Temperament::air, Temperament::water, Temperament::earth}, 4));
  out.subsection("نورانی/ظلمانی");
  result(mix_by_class(t, luminosity, {Luminosity::luminous, Luminosity::dark}, 8));
  out.subsection("صوامت/نواطق");
  result(mix_by_class(t, mute_class, {Voice::mute, Voice::speaking}, 8));
  out.subsection("متصله/منفصله");
  result(mix_by_class(t, connection_class, {Connection::joined, Connection::separate}, 8));
  out.subsection("متواخیه/غیرمتواخیه");
  result(brotherly_mix(t));
  out.subsection("محمود دهدار");
  result(mix_by_class(t, name_class, {NameClass::malfuzi, NameClass::malyubi, NameClass::masruri}, 6));
  out.subsection("بدون بیئات مسروری");
  result(mix_by_class(t, name_class, {NameClass::malfuzi, NameClass::malyubi}, 8));
  out.subsection("ترکیب با لفظ");
  result(with_spelling(t));
  out.subsection("سه\u200cگانه");
  out.linef("میزان تمام حروف: {}", to_utf8(all_letters_balance(t)));
  out.linef("و برابری: {}", to_utf8(equal_thirds(t)));
  out.empty_line();
  out.subsection("گردشی");
  result(halves_interleaved(t));
  out.subsection("خلاصه\u200cسازی");
  result(brotherly_mix(unique_letters(t)), false);
}

std::string emtizaj_block(std::string_view input) {
  ReportWriter out;
  write_emtizaj_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
