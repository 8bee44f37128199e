// Phase 4 of the calculation report: letters sorted by the five orders, avilmana groups, vowels.
#include "reports/erab.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "abjad/letter_classes.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Builds the phase-4 block from one normalised text, in three passes that do not affect each
// other. The text is first sorted once for each row of the order table, then dealt into four
// avilmana groups, then written letter by letter with a repeating cycle of four vowels. The passes
// share only the text and the writer, so the order of the calls is the order of the sections. An
// input without letters still gives the title, the headings and the labels with nothing after
// them.
struct OrderRow {
  LetterOrder order;
  std::string_view label;
};

constexpr std::array<OrderRow, 5> ORDER_ROWS = {{
    {LetterOrder::abjad, "ابجد"},
    {LetterOrder::abtath, "ابتث"},
    {LetterOrder::ahtam, "اهطم"},
    {LetterOrder::ayqagh, "ایقغ"},
    {LetterOrder::avilmana, "اویلمنع"},
}};

struct Vowel {
  char32_t mark;
  std::string_view name;
};

// Kasra, fatha, damma, sukun, repeating from the first letter.
constexpr std::array<Vowel, 4> VOWEL_CYCLE = {{
    {U'\u0650', "کسره"},
    {U'\u064E', "فتحه"},
    {U'\u064F', "ضمه"},
    {U'\u0652', "سکون"},
}};

// Stable counting sort by position in the order; letters outside it go last, in text order.
std::u32string sort_by_order(std::u32string_view text, LetterOrder order) {
  constexpr std::size_t kOutside = 28;
  std::vector<unsigned char> keys(text.size());
  // Counts are stored one slot above their key, so the highest key, 28, needs index 29 and the
  // array 30 slots.
  std::array<std::size_t, kOutside + 2> starts{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto position = order_position(text[i], order);
    keys[i] = static_cast<unsigned char>(position ? *position : kOutside);
    ++starts[keys[i] + 1];
  }
  // After the running sum, starts[k] is the number of letters with a smaller key, which is the
  // first output index for key k. Keys 2, 0, 2 give starts 0, 1, 1, 3: key 0 goes to index 0, the
  // two 2s to 1 and 2.
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  std::u32string sorted(text.size(), U'\0');
  for (std::size_t i = 0; i < text.size(); ++i) sorted[starts[keys[i]]++] = text[i];
  return sorted;
}

}  // namespace

void write_erab_block(ReportWriter& w, std::string_view input) {
  const std::u32string text = normalize_text(input);
  w.phase_title("فاز ۴: اعراب");

  w.subsection("مرتب\u200cسازی بر اساس توالی");
  for (const OrderRow& row : ORDER_ROWS) {
    w.linef("{}: {}", row.label, to_utf8(sort_by_order(text, row.order)));
  }
  w.empty_line();

  std::array<std::u32string, 4> groups;
  for (char32_t c : text) {
    if (const auto group = avilmana_group(c); group && *group >= 1 && *group <= 4) {
      groups[static_cast<std::size_t>(*group - 1)] += c;
    }
  }
  w.subsection("جفر جامع (۴ دسته ۷ حرفی)");
  for (int g = 1; g <= 4; ++g) {
    w.linef("{}: {}", avilmana_group_label(g), to_utf8(groups[static_cast<std::size_t>(g - 1)]));
  }
  w.empty_line();

  w.subsection("عنصری جفر جامع");
  std::u32string vowelled;
  vowelled.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Vowel& vowel = VOWEL_CYCLE[i % VOWEL_CYCLE.size()];
    w.linef("{}{}{}", to_utf8(text[i]), ARROW, vowel.name);
    vowelled += text[i];
    vowelled += vowel.mark;
  }
  w.empty_line();
  w.linef("با علامت: {}", to_utf8(vowelled));
}

std::string erab_block(std::string_view input) {
  ReportWriter out;
  write_erab_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
