// The calculation report: its own sections first, then the phase blocks, all written into one text.
#include "reports/calc_abjad.hpp"

#include <array>
#include <optional>

#include "abjad/letter_classes.hpp"
#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/bast_ha.hpp"
#include "reports/bast_ha2.hpp"
#include "reports/emtizaj.hpp"
#include "reports/erab.hpp"
#include "reports/jafr_kamel.hpp"
#include "reports/madakhel.hpp"
#include "reports/porsesh.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// More than the report takes, measured on long runs of each kind of letter: about 96 bytes a letter and
// 44 a byte of its UTF-8, a Persian letter's spellings adding up to 40 more (224 in all for «غ»). Reserved
// at once, so a long report never grows through copies of itself; pages reserved beyond its end are
// never touched, and so take no memory.
constexpr std::size_t REPORT_BYTES_PER_LETTER = 128;
constexpr std::size_t REPORT_BYTES_PER_LETTER_BYTE = 64;
constexpr std::size_t REPORT_FIXED_BYTES = 16384;

// An absent label prints as NO_VALUE, so a row of letter_table keeps all its columns.
std::string_view or_no_value(std::optional<std::string_view> label) { return label.value_or(NO_VALUE); }

// The dots are summed over all of t, so a repeated letter adds its dots each time, while the
// unique-letters line drops repeats.
void header(ReportWriter& out, std::u32string_view t) {
  std::uint32_t dots = 0;
  for (const char32_t letter : t) dots += letter_dots(letter);
  out.linef("ورودی: {}", to_utf8(t));
  out.linef("تعداد حروف: {}", letter_count(t));
  out.linef("حروف یکتا: {}", to_utf8(unique_letters(t)));
  out.linef("نقاط: {}", dots);
  out.empty_line();
}

// The four system lines each count t afresh; the remainders and the descent both start from
// `total`, the kabir value the caller has already computed.
void values_and_reductions(ReportWriter& out, std::u32string_view t, std::uint32_t total) {
  out.section("مقادیر ابجد");
  for (const AbjadSystem system : {AbjadSystem::kabir, AbjadSystem::vazi, AbjadSystem::abtath, AbjadSystem::ahtam}) {
    out.linef("{}: {}", system_display_name(system), word_value(t, system));
  }
  out.empty_line();

  out.section("طرح\u200cها");
  for (const std::uint32_t modulus : {9u, 10u, 12u, 28u, 360u, 784u, 3136u}) {
    // A total of 786 leaves 3 for modulus 9 and 2 for both 28 and 784. The rest can be 0, and for
    // the larger moduli it can pass 28, so tarh28_letter has to take such values as they come.
    const std::uint32_t rest = total % modulus;
    out.linef("طرح {}: {}{}{}", modulus, rest, ARROW, to_utf8(tarh28_letter(rest)));
  }
  out.empty_line();

  out.section("تنزل");
  out.line(number_list(digit_descent(total)));
  out.empty_line();
}

void letter_operations(ReportWriter& out, std::u32string_view t) {
  const std::u32string spelled = lafz(t);
  out.section("لفظ");
  out.line(to_utf8(spelled));
  out.empty_line();
  out.section("بطن (۲ مرحله)");
  // The second stage spells out the result of the first, not t again, which is why `spelled` is
  // kept.
  out.line(to_utf8(lafz(spelled)));
  out.empty_line();

  out.section("تکسیر");
  out.linef("صدر و مؤخر: {}", to_utf8(sadr_moakhar(t)));
  out.linef("مؤخر و صدر: {}", to_utf8(moakhar_sadr(t)));
  out.empty_line();

  out.section("لقط");
  for (const std::uint32_t step : {2u, 3u, 4u, 7u, 9u, 12u}) out.linef("لقط {}: {}", step, to_utf8(laqt(t, step)));
  out.empty_line();

  out.section("بسط\u200cها و ترکیب\u200cها");
  out.linef("تجمیع ترتیبی: {}", to_utf8(tajmi_vazi(t)));
  out.linef("تجمیع کبیر:    {}", to_utf8(tajmi_kabir(t)));
  out.linef("تضریب کبیر:   {}", to_utf8(tazrib_kabir(t)));
  out.linef("تدویر ابجد:   {}", to_utf8(tadvir(t, 1)));
  out.empty_line();
}

void letter_table(ReportWriter& out, std::u32string_view t) {
  out.section("طبقه\u200cبندی حروف");
  // Headings and the fields of each row are matched by position alone, so a column added or moved
  // here must change in `fields` too.
  static constexpr std::array<std::string_view, 8> kColumns = {
      "حرف", "کبیر", "وضعی", "طبع", "کوکب", "نورانی", "تاج\u200cحربه", "سعد\u200cنحس",
  };
  // Generic because the heading row holds string views and the letter rows hold strings. The
  // separator goes before each field but the first, so no row ends with one.
  const auto row = [&out](const auto& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) text += FIELD_SEPARATOR;
      text += fields[i];
    }
    out.line(text);
  };
  row(kColumns);
  for (const char32_t letter : unique_letters(t)) {
    const std::array<std::string, 8> fields = {
        to_utf8(letter),
        std::to_string(letter_value(letter, AbjadSystem::kabir)),
        std::to_string(letter_value(letter, AbjadSystem::vazi)),
        std::string(or_no_value(label(temperament(letter)))),
        std::string(or_no_value(label(planet(letter)))),
        std::string(or_no_value(label(luminosity(letter)))),
        std::string(or_no_value(label(taj_class(letter)))),
        std::string(or_no_value(label(fortune(letter)))),
    };
    row(fields);
  }
  out.empty_line();
}

}  // namespace

std::string calc_abjad_report(std::string_view input) {
  if (trim_view(input).empty()) return std::string(NO_VALUE);
  const std::u32string t = normalize_text(input);
  const std::string letters = to_utf8(t);
  const std::uint32_t total = word_value(t, AbjadSystem::kabir);

  ReportWriter out;
  out.reserve(REPORT_BYTES_PER_LETTER * t.size() + REPORT_BYTES_PER_LETTER_BYTE * letters.size() + REPORT_FIXED_BYTES);
  header(out, t);
  values_and_reductions(out, t, total);
  letter_operations(out, t);
  letter_table(out, t);

  // Phases 1 to 5 work on the letters; phase 6 trims and normalises the raw input itself.
  write_bast_ha_block(out, letters);
  if (!t.empty()) write_bast_ha2_block(out, letters);
  write_emtizaj_block(out, letters);
  if (!t.empty()) {
    write_madakhel_block(out, letters);
    write_erab_block(out, letters);
    write_jafr_kamel_block(out, letters);
  }
  write_porsesh_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
