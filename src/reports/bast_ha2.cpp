// Second block of phase 1: letters taken by position, the 28-letter path and the jafr jame' letters.
#include "reports/bast_ha2.hpp"

#include <array>
#include <vector>

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Coordinates are 1..28 by construction.
char32_t abjad_letter_at(std::uint32_t position) { return ABJAD_ORDER[position - 1]; }

// The letters stand in the order jozv, safhe, satr, khane. abjad_letter_at subtracts one without a
// check, so a coordinate of 0 would index outside the alphabet.
std::u32string jafr_letters(std::uint32_t number) {
  const JafrCoordinates place = jafr_method1(number);
  return {abjad_letter_at(place.jozv), abjad_letter_at(place.safhe), abjad_letter_at(place.satr),
          abjad_letter_at(place.khane)};
}

// The two texts added letter by letter in base 28, cycling each to 28 places.
std::u32string path_letters(std::u32string_view a, std::u32string_view b) {
  std::u32string out;
  if (a.empty() || b.empty()) return out;
  std::uint32_t carry = 0;
  for (std::size_t j = 0; j < 28; ++j) {
    carry += letter_value(a[j % a.size()], AbjadSystem::kabir) + letter_value(b[j % b.size()], AbjadSystem::kabir);
    out += tarh28_letter(carry);
    carry /= 28;
  }
  return out;
}

// The sum is not reset between blocks, so each block's letters depend on all blocks before it:
// blocks worth 10 and 5 look up 10, then 15. Each block gives one letter, or two with with_safhe.
std::u32string block_ascent(std::u32string_view text, bool with_safhe) {
  std::u32string out;
  std::uint32_t sum = 0;
  for (const std::u32string& block : letter_blocks(text)) {
    sum += word_value(block, AbjadSystem::kabir);
    const JafrCoordinates place = jafr_method1(sum);
    out += abjad_letter_at(place.jozv);
    if (with_safhe) out += abjad_letter_at(place.safhe);
  }
  return out;
}

// Turns a block of four into two letters: the sum of the first pair, then the product of the
// second. Values 1, 2, 3, 4 give 3 and 12. A shorter block is copied unchanged, since the indices
// up to 3 need four letters.
std::u32string block_pairs(std::u32string_view text, AbjadSystem system) {
  std::u32string out;
  for (const std::u32string& block : letter_blocks(text)) {
    if (block.size() < 4) {
      out += block;
      continue;
    }
    out += tarh28_letter(letter_value(block[0], system) + letter_value(block[1], system));
    out += tarh28_letter(letter_value(block[3], system) * letter_value(block[2], system));
  }
  return out;
}

std::u32string block_wafq(std::u32string_view text) {
  std::u32string out;
  for (const std::u32string& block : letter_blocks(text)) {
    if (block.size() < 4) {
      out += block;
      continue;
    }
    out += tarh28_letter(letter_value(block[0], AbjadSystem::kabir) + letter_value(block[3], AbjadSystem::kabir));
    out += tarh28_letter(letter_value(block[2], AbjadSystem::kabir) + letter_value(block[1], AbjadSystem::kabir));
  }
  return out;
}

}  // namespace

void write_bast_ha2_block(ReportWriter& out, std::string_view input) {
  const std::u32string t = normalize_text(input);
  if (t.empty()) return;
  const std::size_t n = t.size();

  std::u32string quarters = t;
  if (n >= 4) {
    const std::size_t q = n / 4;
    quarters = {t[0], t[q], t[2 * q], t[3 * q]};
  }
  std::u32string halves = t;
  std::u32string ends = t;
  if (n >= 2) {
    halves = {t[0], t[n / 2]};
    ends = {t.front(), t.back()};
  }
  const std::uint32_t kabir_total = word_value(t, AbjadSystem::kabir);
  const std::string path = to_utf8(path_letters(t, t));

  out.phase_title("فاز ۱ (بخش ۲): مشارکت و جفر");
  out.subsection("مشارکت");
  out.linef("تربیع (۴ بخش): {}", to_utf8(quarters));
  out.linef("تنصیف (۲ بخش): {}", to_utf8(halves));
  out.linef("تکسیر: {}", to_utf8(ends));
  out.linef("کبیر: {}", to_utf8(tarh28_letter(kabir_total)));
  out.linef("وضعی: {}", to_utf8(tarh28_letter(word_value(t, AbjadSystem::vazi))));
  out.empty_line();
  out.subsection("حروف طریق");
  // Joined and separate paths coincide when the text is paired with itself.
  out.linef("متصله (با خود): {}", path);
  out.linef("منفصله (با خود): {}", path);
  out.empty_line();
  out.subsection("جفر جامع");
  out.linef("صعودی ۱: {}", to_utf8(block_ascent(t, false)));
  out.linef("صعودی ۲: {}", to_utf8(block_ascent(t, true)));
  out.linef("زوجی کبیر: {}", to_utf8(block_pairs(t, AbjadSystem::kabir)));
  out.linef("زوجی وضعی: {}", to_utf8(block_pairs(t, AbjadSystem::vazi)));
  out.linef("نطق: {}", to_utf8(jafr_letters(kabir_total)));
  out.linef("وفقی: {}", to_utf8(block_wafq(t)));
}

std::string bast_ha2_block(std::string_view input) {
  ReportWriter out;
  write_bast_ha2_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
