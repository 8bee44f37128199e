// The phase-5 block: sum, subtraction and mixed placements and the four-letter combination.
#include "reports/jafr_kamel.hpp"

#include <array>
#include <utility>

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Places one number in the jafr table in three ways and mixes the letters of the text in groups of
// four. The block normalises the input once and derives a single number from it; each placement
// turns that number into a page source and a row source and leaves the coordinates to jafr_place.
// The four-letter combination works on the letters themselves and does not use the number.
constexpr std::uint32_t HALF_TABLE = 392;

// Unlike the reduction by 28, index 0 is ا here: a sum of 28 gives ا, 1 gives ب.
char32_t letter_at(std::uint32_t sum) { return ABJAD_ORDER[sum % JAFR_ALPHABET]; }

void placement(ReportWriter& out, std::string_view title, const JafrCoordinates& at) {
  out.subsection(title);
  out.linef("جزو: {}{}صفحه: {}{}سطر: {}{}خانه: {}", at.jozv, FIELD_SEPARATOR, at.safhe, FIELD_SEPARATOR, at.satr,
            FIELD_SEPARATOR, at.khane);
  out.empty_line();
}

}  // namespace

JafrCoordinates kamel_by_sum(std::uint32_t n) {
  std::uint32_t sum = n;
  for (std::uint32_t step : digit_descent(n)) sum += step;
  // Only the page source is reduced to the table; the row is taken from the full sum.
  return jafr_place(sum % JAFR_PAGES, sum, JafrSafhe::from_one, JafrKhane::letter_in_cell);
}

JafrCoordinates kamel_by_subtraction(std::uint32_t n) {
  const std::uint32_t base = jafr_base(n);
  // Bases 1 to 392 move up and 393 to 784 move down, so the result stays within 1 to 784 and the
  // unsigned subtraction cannot pass below zero: 392 becomes 784 and 393 becomes 1.
  const std::uint32_t shifted = base <= HALF_TABLE ? base + HALF_TABLE : base - HALF_TABLE;
  return jafr_place(shifted, n, JafrSafhe::from_one, JafrKhane::cell);
}

JafrCoordinates kamel_mixed(std::uint32_t n) {
  return jafr_place((2 * n) % JAFR_PAGES, 3 * n, JafrSafhe::from_one, JafrKhane::letter_in_cell);
}

std::u32string four_letter_combination(std::u32string_view text) {
  if (text.size() < 4) return std::u32string(text);
  std::u32string out;
  out.reserve(text.size() / 4 * 4);
  // One to three letters left after the last full group are dropped, so ten letters give eight.
  for (std::size_t at = 0; at + 4 <= text.size(); at += 4) {
    std::array<std::uint32_t, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = letter_value(text[at + i], AbjadSystem::kabir);
    // Each value enters two of the four sums. Values 1, 2, 3, 4 give 3, 7, 5, 5, which letter_at
    // turns into د ح و و.
    out += letter_at(v[0] + v[1]);
    out += letter_at(v[2] + v[3]);
    out += letter_at(v[0] + v[3]);
    out += letter_at(v[1] + v[2]);
  }
  return out;
}

void write_jafr_kamel_block(ReportWriter& out, std::string_view input) {
  const std::u32string text = normalize_text(input);
  // A normalised text holds no digits, so this is always its kabir value.
  const std::uint32_t n = jafr_number(to_utf8(text));

  out.phase_title("فاز ۵: جفر جامع کامل");
  out.linef("عدد ورودی: {}", n);
  out.empty_line();
  placement(out, "جزو صفحه سطر خانه ۲ (جمع)", kamel_by_sum(n));
  placement(out, "جزو صفحه سطر خانه ۳ (تفریق)", kamel_by_subtraction(n));
  placement(out, "جزو صفحه سطر خانه ۴ (مختلط)", kamel_mixed(n));
  out.subsection("ترکیب سؤال با ۴ حرفی");
  out.line(to_utf8(four_letter_combination(text)));
}

std::string jafr_kamel_block(std::string_view input) {
  ReportWriter out;
  write_jafr_kamel_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
