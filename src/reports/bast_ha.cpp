// Phase 1: supplementary expansions of the report's letters.
#include "reports/bast_ha.hpp"

#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// The last `count` letters moved to the front; shorter texts stay as they are.
std::u32string rotate_from_end(std::u32string_view text, std::size_t count) {
  if (text.size() < count) return std::u32string(text);
  std::u32string out(text.substr(text.size() - count));
  out += text.substr(0, text.size() - count);
  return out;
}

// Last, first, second-to-last, second, ...: at most five pairs.
std::u32string ahbab(std::u32string_view text) {
  const std::size_t n = text.size();
  const std::size_t pairs = n < 10 ? n / 2 : 5;
  std::u32string out;
  for (std::size_t k = 0; k < pairs; ++k) {
    out += text[n - 1 - k];
    out += text[k];
  }
  return out;
}

std::u32string tazrib_vazi(std::u32string_view text) {
  std::u32string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char32_t next = text[(k + 1) % text.size()];
    out += tarh28_letter(letter_value(text[k], AbjadSystem::vazi) * letter_value(next, AbjadSystem::vazi));
  }
  return out;
}

// " (جزو=.. صفحه=.. سطر=.. خانه=..)" for the kabir sum of the first two letters; empty for a sum of 0.
std::string jafr_suffix(std::u32string_view text) {
  const std::uint32_t sum = word_value(text.substr(0, 2), AbjadSystem::kabir);
  if (sum == 0) return {};
  const JafrCoordinates place = jafr_method1(sum);
  return fmt::format(" (جزو={} صفحه={} سطر={} خانه={})", place.jozv, place.safhe, place.satr, place.khane);
}

// One round of the great-secret expansion: head-and-tail order, then pairs summed by vazi value.
std::u32string great_secret_round(std::u32string_view text) {
  const std::u32string order = sadr_moakhar(text);
  std::u32string out;
  std::size_t i = 0;
  for (; i + 1 < order.size(); i += 2) {
    out += tarh28_letter(letter_value(order[i], AbjadSystem::vazi) + letter_value(order[i + 1], AbjadSystem::vazi));
  }
  if (i < order.size()) out += order[i];
  return out;
}

// The spelled name of a letter as letters; empty for a letter without a name.
std::u32string name_letters(char32_t letter) {
  const auto name = letter_name(letter);
  return name ? decode_utf8(*name) : std::u32string();
}

// The spelled text, grown by the names of its own letters taken from its end until its
// letter count is a multiple of four (at most 65 names); returns its kabir value.
std::uint32_t bayyenat_value(std::u32string_view spelled) {
  std::uint32_t value = word_value(spelled, AbjadSystem::kabir);
  std::size_t count = spelled.size();
  for (std::size_t used = 0; count % 4 != 0 && used < spelled.size() && used < 65; ++used) {
    const std::u32string name = name_letters(spelled[spelled.size() - 1 - used]);
    value += word_value(name, AbjadSystem::kabir);
    count += name.size();
  }
  return value;
}

}  // namespace

std::u32string greedy_letters_summing_to(std::uint32_t number) {
  std::u32string out;
  for (std::size_t position = ABJAD_ORDER.size(); position-- > 0;) {
    const std::uint32_t value = KABIR_VALUES[position];
    // A repeat count instead of a subtraction loop keeps large numbers linear in the output.
    out.append(number / value, ABJAD_ORDER[position]);
    number %= value;
  }
  return out;
}

void write_bast_ha_block(ReportWriter& out, std::string_view input) {
  const std::u32string t = normalize_text(input);
  if (t.empty()) {
    out.append(NO_VALUE);
    return;
  }
  const std::uint32_t total = word_value(t, AbjadSystem::kabir);

  out.phase_title_without_gap("فاز ۱: بسط\u200cهای تکمیلی");

  out.subsection("بسط موقعیتی (چرخش از انتها)");
  out.linef("تملیک (۴): {}", to_utf8(rotate_from_end(t, 4)));
  out.linef("احباب: {}", to_utf8(ahbab(t)));
  out.linef("اعوان (۲): {}", to_utf8(rotate_from_end(t, 2)));
  out.linef("اقران ۱ (۳): {}", to_utf8(rotate_from_end(t, 3)));
  const std::string tail_head = to_utf8(moakhar_sadr(t));
  out.linef("اقران ۲: {}", tail_head);
  static constexpr std::array<std::pair<std::string_view, std::size_t>, 7> kNamedRotations = {{
      {"عبید (۶)", 6},
      {"تزویج (۷)", 7},
      {"توارث (۸)", 8},
      {"تسافر (۹)", 9},
      {"تشاغل (۱۰)", 10},
      {"امال (۱۱)", 11},
      {"تضاد (۱۲)", 12},
  }};
  for (const auto& [label, count] : kNamedRotations) out.linef("{}: {}", label, to_utf8(rotate_from_end(t, count)));
  out.linef("ادواری: {}", tail_head);
  out.empty_line();

  // Row 1 is the text; each further row is the triple expansion of the one before.
  // One chain serves both the first rows of the 28-row table and the 360-row samples.
  static constexpr std::array<std::size_t, 6> kSampleRows = {2, 11, 29, 101, 201, 360};
  std::array<std::u32string, 5> first_rows;
  std::array<std::u32string, kSampleRows.size()> samples;
  std::u32string row = t;
  std::vector<std::uint32_t> scratch;
  std::size_t next_sample = 0;
  for (std::size_t number = 1; number <= kSampleRows.back(); ++number) {
    if (number > 1) triple_bast_in_place(row, scratch);
    if (number <= first_rows.size()) first_rows[number - 1] = row;
    if (number == kSampleRows[next_sample]) samples[next_sample++] = row;
  }
  out.subsection("بسط ۲۸ (۵ سطر اول)");
  for (std::size_t i = 0; i < first_rows.size(); ++i) out.linef("سطر {}: {}", i + 1, to_utf8(first_rows[i]));
  out.ellipsis();
  out.empty_line();
  out.subsection("بسط ۳۶۰ (سطر\u200cهای نمونه)");
  for (std::size_t i = 0; i < samples.size(); ++i) out.linef("سطر {}: {}", kSampleRows[i], to_utf8(samples[i]));
  out.ellipsis();
  out.empty_line();

  const std::u32string gathered_kabir = tajmi_kabir(t);
  const std::u32string gathered_vazi = tajmi_vazi(t);
  out.subsection("تجمیع\u200cها");
  out.linef("تجمیع کبیر طرح ۲۸: {}", to_utf8(gathered_kabir));
  out.linef("تجمیع کبیر وضعی: {}", to_utf8(gathered_vazi));
  out.linef("تجمیع کبیر + جفر: {}{}", to_utf8(gathered_kabir), jafr_suffix(gathered_kabir));
  out.linef("تجمیع ترتیبی + جفر: {}{}", to_utf8(gathered_vazi), jafr_suffix(gathered_vazi));
  out.empty_line();

  const std::u32string product_kabir = tazrib_kabir(t);
  const std::string product_vazi = to_utf8(tazrib_vazi(t));
  out.subsection("تضریب\u200cها");
  out.linef("تضریب کبیر طرح ۲۸: {}", to_utf8(product_kabir));
  out.linef("تضریب کبیر وضعی: {}", product_vazi);
  out.linef("تضریب کبیر + جفر: {}{}", to_utf8(product_kabir), jafr_suffix(product_kabir));
  out.linef("تضریب ترتیبی: {}", product_vazi);
  out.empty_line();

  const std::u32string spelled = lafz(t);
  std::uint32_t names_total = 0;
  for (const char32_t letter : t) names_total += word_value(name_letters(letter), AbjadSystem::kabir);
  out.subsection("جمع لفظی/عددی");
  out.linef("جمع لفظی: {}", to_utf8(lafz(greedy_letters_summing_to(total))));
  out.linef("عددی: {}", names_total);
  out.linef("عددی بینات: {}", bayyenat_value(spelled));
  out.empty_line();

  out.subsection("دهدار");
  out.linef("عدد: {}", total);
  for (std::uint32_t divisor = 1; divisor <= 3; ++divisor) {
    const std::uint32_t rest = total % divisor;
    out.linef("÷ {}: خارج={} باقیمانده={}{}{}", divisor, total / divisor, rest, ARROW, to_utf8(tarh28_letter(rest)));
  }
  out.empty_line();

  std::u32string secret = t + great_secret_round(t);
  secret += great_secret_round(secret);
  out.subsection("سری اعظم (۲ مرحله)");
  out.line(to_utf8(secret));
  out.empty_line();

  out.subsection("تدویر ابجد (۵ گام)");
  out.line(to_utf8(tadvir(t, 5)));
}

std::string bast_ha_block(std::string_view input) {
  ReportWriter out;
  write_bast_ha_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
