// Phase 6 of the calculation report: the six question-answer methods and the block that shows them.
#include "reports/porsesh.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "abjad/letter_classes.hpp"
#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/report_writer.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Runs six methods on the same normalised letters and joins their printed texts into the phase-6
// block. Each method returns its name, its text, and the letter strings it produced as fragments;
// none reads another's result. The block prints names and texts only, while joined_fragments turns
// the fragments of one result into a single string. Within a method the text is written before the
// strings are moved into the fragments, and that order has to stay.
std::uint32_t kabir_of(char32_t letter) { return letter_value(letter, AbjadSystem::kabir); }
std::uint32_t kabir_of(std::u32string_view text) { return word_value(text, AbjadSystem::kabir); }

std::u32string first_letters(std::u32string_view text, std::size_t count) {
  // A text shorter than count is returned whole, since substr stops at the end.
  return std::u32string(text.substr(0, count));
}

// Each letter x replaced by the letter of its kabir value reduced by 28.
std::u32string kabir_counterparts(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) out += tarh28_letter(kabir_of(c));
  return out;
}

// New value of a letter of a full ayqagh block, by its place (0..3) and its rank.
std::uint32_t ayqagh_value(std::size_t place, std::uint32_t v, std::uint32_t first) {
  // Rank 0 is units, 1 tens, and 2 everything from 100 up, thousands included.
  const int rank = v < 10 ? 0 : v < 100 ? 1 : 2;
  switch (place) {
    case 0: return rank == 0 ? v + 1 : rank == 1 ? v + 10 : v / 2;
    case 1: return rank == 0 ? 2 : rank == 1 ? v * v : v / 2;
    // Only here does the block's first letter matter: a ten grows by its value when that is a
    // unit, so 40 after a first letter of 5 becomes 45, but stays 40 after a first letter of 20.
    case 2: return rank == 0 ? 10 : rank == 1 ? (first < 10 ? v + first : v) : v;
    default: return rank == 0 ? v / 2 + 10 : rank == 1 ? 10 : v;
  }
}

// (row, column) of a value in the 9×9 house, both counted from 1.
std::pair<std::uint32_t, std::uint32_t> house_cell(std::uint32_t value) {
  // The remainder runs from 0 to 80, so both coordinates stay within 1 to 9. 66 gives row 8,
  // column 4; 81 starts over at row 1, column 1.
  const std::uint32_t r = value % 81;
  return {r / 9 + 1, r % 9 + 1};
}

}  // namespace

QuestionMethodResult kolli_method(std::u32string_view letters) {
  // The calls run from the inside out: repeats are removed first, and the final shuffle sees the
  // spelled-out letters.
  const std::u32string x = moakhar_sadr(lafz(triple_bast(unique_letters(letters))));
  QuestionMethodResult result{"کلی", {}, {}};
  ReportWriter w;
  // With one or two letters a third would be 0 and everything would fall to the future, so the
  // text is shown unsplit. Callers therefore get either one fragment or three.
  if (x.size() < 3) {
    w.line(to_utf8(x));
    result.fragments.push_back(x);
  } else {
    // The remainder of the division by three goes to the future.
    const std::size_t third = x.size() / 3;
    // Eleven letters are cut into 3, 3 and 5.
    result.fragments = {x.substr(0, third), x.substr(third, third), x.substr(2 * third)};
    w.linef("گذشته: {}", to_utf8(result.fragments[0]));
    w.linef("حال: {}", to_utf8(result.fragments[1]));
    w.linef("آینده: {}", to_utf8(result.fragments[2]));
  }
  result.text = std::move(w).take();
  return result;
}

QuestionMethodResult ayqagh_method(std::u32string_view letters) {
  QuestionMethodResult result{"ایقغ", {}, {}};
  ReportWriter w;
  std::u32string all_new;
  const auto blocks = letter_blocks(unique_letters(letters));
  if (blocks.empty()) w.empty_line();  // the block lines' place stays, empty
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::u32string& block = blocks[b];
    // A short block keeps its line and number but adds nothing to the joined letters or the
    // fragments.
    if (block.size() < 4) {
      w.linef("بلوک {}: (کمتر از ۴ حرف)", b + 1);
      continue;
    }
    // Taken from the original block, so the replacement of the first letter does not change the
    // third.
    const std::uint32_t first = kabir_of(block[0]);
    std::u32string fresh;
    for (std::size_t place = 0; place < 4; ++place) {
      // A block worth 5, 30, 40, 200 gets the new values 6, 900, 45, 200, and each is then reduced
      // to a letter.
      fresh += tarh28_letter(ayqagh_value(place, kabir_of(block[place]), first));
    }
    w.linef("بلوک {}: {}{}{}", b + 1, to_utf8(block), ARROW, to_utf8(fresh));
    all_new += fresh;
    // The move empties fresh, so it comes after the line and the joined text have used it.
    result.fragments.push_back(std::move(fresh));
  }
  std::u32string spelled = lafz(all_new);
  std::u32string shuffled = sadr_moakhar(spelled);
  w.linef("لفظ کل: {}", to_utf8(spelled));
  w.linef("تکسیر: {}", to_utf8(shuffled));
  result.text = std::move(w).take();
  // The spelling and its shuffle cover all full blocks together and are the last two fragments,
  // after one fragment for each full block.
  result.fragments.push_back(std::move(spelled));
  result.fragments.push_back(std::move(shuffled));
  return result;
}

QuestionMethodResult haj_method(std::u32string_view letters) {
  QuestionMethodResult result{"حاج", {}, {}};
  // The letters hold no white space, so the question is a single line; the other two stay empty.
  const std::u32string line1 = unique_letters(letters);
  const std::u32string line2;
  const std::u32string line3;
  const std::u32string joined = line1 + line2 + line3;
  const std::uint32_t sum = kabir_of(joined);
  const std::uint32_t reduced = sum % 28 + 1;
  std::u32string gathered = joined;
  std::vector<std::uint32_t> scratch;
  for (int round = 0; round < 7; ++round) triple_bast_in_place(gathered, scratch);
  std::u32string head_tail = sadr_moakhar(joined);
  std::u32string every_seventh = laqt(joined, 7);
  std::u32string rows_7_10 = first_letters(gathered, 28);
  ReportWriter w;
  w.line("سه سطر:");
  w.linef("  ۱: {}", to_utf8(line1));
  w.linef("  ۲: {}", to_utf8(line2));
  w.linef("  ۳: {}", to_utf8(line3));
  w.linef("جمع کبیر: {}", sum);
  w.linef("طرح ۲۸: {}", reduced);
  w.linef("تکسیر: {}", to_utf8(head_tail));
  w.linef("لقط ۷: {}", to_utf8(every_seventh));
  w.linef("سطر ۷-۱۰: {}", to_utf8(rows_7_10));
  result.text = std::move(w).take();
  result.fragments = {line1, line2, line3, std::move(head_tail), std::move(every_seventh), std::move(rows_7_10)};
  return result;
}

QuestionMethodResult tarkib_anasor_method(std::u32string_view letters) {
  QuestionMethodResult result{"ترکیب عناصر", {}, {}};
  std::array<std::u32string, 4> groups;  // fire, air, water, earth
  for (char32_t c : letters) {
    // The element's numeric value is the index, so the enum order has to match the labels written
    // below. Repeated letters count each time, as nothing removes them here.
    if (const auto element = temperament(c)) groups[static_cast<std::size_t>(*element)] += c;
  }
  std::array<std::uint32_t, 4> sums{};
  std::array<std::uint32_t, 4> doubled{};
  std::u32string six;
  for (std::size_t e = 0; e < 4; ++e) {
    sums[e] = kabir_of(groups[e]);
    doubled[e] = 2 * sums[e];
    // An element without letters has the sum 0 and still gives a letter, so six holds four element
    // letters followed by two pair letters. The split at 4 below relies on that.
    six += tarh28_letter(doubled[e]);
  }
  // The pairs add the doubled sums: 5, 12, 50 and 9 double to 10, 24, 100 and 18, and the pairs
  // are 34 and 118.
  six += tarh28_letter(doubled[0] + doubled[1]);
  six += tarh28_letter(doubled[2] + doubled[3]);
  std::u32string spelled = lafz(six);
  std::u32string shuffled = sadr_moakhar(spelled);
  ReportWriter w;
  w.linef("طبایع: {}={} {}={} {}={} {}={}", label(Temperament::fire), sums[0], label(Temperament::air), sums[1],
          label(Temperament::water), sums[2], label(Temperament::earth), sums[3]);
  w.linef("دوبرابر: {}/{}/{}/{}", doubled[0], doubled[1], doubled[2], doubled[3]);
  w.linef("تبدیل: {}", to_utf8(first_letters(six, 4)));
  w.linef("جمع زوجی: {}", to_utf8(six.substr(4)));
  w.linef("لفظ: {}", to_utf8(spelled));
  w.linef("تکسیر: {}", to_utf8(shuffled));
  result.text = std::move(w).take();
  result.fragments.assign(groups.begin(), groups.end());
  result.fragments.push_back(std::move(six));
  result.fragments.push_back(std::move(spelled));
  result.fragments.push_back(std::move(shuffled));
  return result;
}

namespace {

// The lines of the letter-descents method at the end of `w`, and its fragments into `fragments` unless
// that is null: the report wants only the lines, which for a long text are a fifth of the whole report.
void write_tanazzolat_harfi(ReportWriter& w, std::u32string_view letters, std::vector<std::u32string>* fragments) {
  const auto blocks = letter_blocks(letters);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    std::u32string gathered = triple_bast(blocks[b]);
    const std::uint32_t sum = kabir_of(gathered);
    std::u32string spelled = lafz(std::u32string(1, tarh28_letter(sum)));
    std::u32string shuffled = sadr_moakhar(spelled);
    const auto descent = digit_descent(sum);
    w.linef("بلوک {}: {}", b + 1, to_utf8(blocks[b]));
    w.linef("  تثلیث: {}", to_utf8(gathered));
    w.linef("  جمع کبیر: {}", sum);
    w.linef("  لفظ: {}", to_utf8(spelled));
    w.linef("  تکسیر: {}", to_utf8(shuffled));
    w.linef("  تنزل: {}", number_list(descent));
    if (!fragments) continue;
    fragments->push_back(blocks[b]);
    fragments->push_back(std::move(gathered));
    fragments->push_back(std::move(spelled));
    fragments->push_back(std::move(shuffled));
  }
}

constexpr std::string_view TANAZZOLAT_HARFI = "تنزلات حرفی";

}  // namespace

QuestionMethodResult tanazzolat_harfi_method(std::u32string_view letters) {
  QuestionMethodResult result{TANAZZOLAT_HARFI, {}, {}};
  ReportWriter w;
  write_tanazzolat_harfi(w, letters, &result.fragments);
  result.text = std::move(w).take();
  return result;
}

QuestionMethodResult panzdah_satri_method(std::u32string_view letters) {
  QuestionMethodResult result{"پانزده سطری", {}, {}};
  const std::uint64_t n = letter_count(letters);
  const std::uint32_t kabir = kabir_of(letters);
  const std::uint32_t vazi = word_value(letters, AbjadSystem::vazi);
  const std::uint32_t total = kabir + vazi;
  // The product wraps in 32 bits before the division; no letters means no quotient.
  const std::uint32_t product = kabir * vazi;
  const std::uint64_t wasit_kabir = n == 0 ? 0 : kabir / n;
  const std::uint64_t saghir = n == 0 ? 0 : product / n;

  const char32_t counterpart = tarh28_letter(kabir);
  const auto [row3, column3] = house_cell(kabir);
  const auto [row4, column4] = house_cell(kabir_of(counterpart) + kabir);
  const std::uint32_t difference = total >= kabir ? total - kabir : kabir - total;
  const char32_t difference_letter = tarh28_letter(difference);
  // An empty question counts its first letter as alef.
  const char32_t first = letters.empty() ? ABJAD_ORDER[0] : letters.front();
  const char32_t base = tarh28_letter(kabir_of(counterpart) + kabir_of(first));

  const std::u32string reversed = reverse_letters(letters);
  const std::u32string row8 = unique_letters(std::u32string(1, base) + reversed);
  const std::u32string row9 = unique_letters(row8 + difference_letter);
  std::u32string row10;
  for (char32_t c : row9) row10 += tarh28_letter(letter_value(c, AbjadSystem::vazi));
  std::u32string row11;
  for (char32_t c : row10) {
    const std::uint64_t square = std::uint64_t{kabir_of(c)} * kabir_of(c);
    row11 += tarh28_letter(static_cast<std::uint32_t>(square % 28));
  }
  const std::u32string row12 = first_letters(row11, 4);
  const std::u32string row13 = triple_bast(row12);
  const std::u32string row14 = kabir_counterparts(row13);
  const std::u32string row15 = moakhar_sadr(row14);

  ReportWriter w;
  // Row n's line: "سطر n — title: text", n in Persian digits.
  std::uint64_t row_number = 0;
  const auto row = [&w, &row_number](std::string_view title, std::string_view text) {
    w.linef("سطر {} — {}: {}", persian_digits(++row_number), title, text);
  };
  row("مداخل اربعه",
      fmt::format("کبیر={} وسیط\u200cمجموعی={} وسیط\u200cکبیر={} صغیر={}", kabir, total, wasit_kabir, saghir));
  row("نظیره", to_utf8(counterpart));
  row("نسبت (خانه ۹×۹)", fmt::format("سطر={} ستون={}", row3, column3));
  row("نسبت با نظیره", fmt::format("سطر={} ستون={}", row4, column4));
  row("جمع/تفریق", fmt::format("{}{}{}", difference, ARROW, to_utf8(difference_letter)));
  row("اساس/نظیره", to_utf8(base));
  row("جابجایی", to_utf8(reversed));
  row("حاصل ۶ و ۷", to_utf8(row8));
  row("حاصل ۸ و ۵", to_utf8(row9));
  row("وضعی", to_utf8(row10));
  row("قوا", to_utf8(row11));
  row("۴ حرفی", to_utf8(row12));
  row("مستحصله", to_utf8(row13));
  row("نظیره ابجدی مستحصله", to_utf8(row14));
  row("تکسیر مؤخر و صدر", to_utf8(row15));
  result.text = std::move(w).take();
  result.fragments = {std::u32string(1, counterpart),
                      std::u32string(1, base),
                      reversed,
                      row8,
                      row9,
                      row10,
                      row11,
                      row12,
                      row13,
                      row14,
                      row15};
  return result;
}

std::array<QuestionMethodResult, 6> question_methods(std::u32string_view letters) {
  return {kolli_method(letters),         ayqagh_method(letters),           haj_method(letters),
          tarkib_anasor_method(letters), tanazzolat_harfi_method(letters), panzdah_satri_method(letters)};
}

std::u32string joined_fragments(const QuestionMethodResult& result) {
  std::u32string joined;
  for (std::size_t i = 0; i < result.fragments.size(); ++i) {
    // An empty fragment still gets its separator, so the two empty lines of the haj method leave
    // three spaces in a row.
    if (i) joined += U' ';
    joined += result.fragments[i];
  }
  return joined;
}

void write_porsesh_block(ReportWriter& w, std::string_view input) {
  if (trim_view(input).empty()) return;
  const std::u32string letters = normalize_text(input);
  w.phase_title("فاز ۶: پرسش و پاسخ");
  // One method at a time, the long one straight into the report: the others are short for any text.
  bool first = true;
  const auto heading = [&w, &first](std::string_view name) {
    if (!first) w.empty_line();
    first = false;
    w.subsection(fmt::format("روش {}", name));
  };
  const auto method = [&w, &heading](const QuestionMethodResult& result) {
    heading(result.name);
    w.append(result.text);
  };
  method(kolli_method(letters));
  method(ayqagh_method(letters));
  method(haj_method(letters));
  method(tarkib_anasor_method(letters));
  heading(TANAZZOLAT_HARFI);
  write_tanazzolat_harfi(w, letters, nullptr);
  method(panzdah_satri_method(letters));
  w.end_without_line_feed();
}

std::string porsesh_block(std::string_view input) {
  ReportWriter w;
  write_porsesh_block(w, input);
  return std::move(w).take();
}

}  // namespace velmora
