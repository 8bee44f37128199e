// The calc_jafr report: the two placements of a number and their letters.
#include "reports/calc_jafr.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/report_writer.hpp"
#include "support/compatibility_letters.hpp"
#include "support/decimal.hpp"
#include "support/unicode_properties.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// 0 reads as the last letter; larger values wrap round the alphabet.
char32_t coordinate_letter(std::uint32_t value) {
  // Zero has to be caught first: value - 1 is unsigned and would wrap to 4294967295, which picks
  // the fourth letter instead of the last.
  if (value == 0) return ABJAD_ORDER[JAFR_ALPHABET - 1];
  // 28 gives index 27, the last letter, and 29 starts again at index 0.
  return ABJAD_ORDER[(value - 1) % JAFR_ALPHABET];
}

// One line per coordinate: "جزو: 28" and so on.
void coordinate_lines(ReportWriter& out, const JafrCoordinates& at) {
  out.linef("جزو: {}", at.jozv);
  out.linef("صفحه: {}", at.safhe);
  out.linef("سطر: {}", at.satr);
  out.linef("خانه: {}", at.khane);
}

}  // namespace

std::uint32_t jafr_number(std::string_view trimmed) {
  // The limit given to the parser is what makes the narrowing cast lossless.
  if (auto number = parse_decimal(trimmed, std::numeric_limits<std::uint32_t>::max())) {
    return static_cast<std::uint32_t>(*number);
  }
  // Digits above the limit do not parse and arrive here as text, a case number_or_kabir_value
  // refuses instead.
  return word_value(decode_utf8(trimmed), AbjadSystem::kabir);
}

namespace {

// The distinct characters that count nothing, in the order met, for the user to see what was ignored.
std::string uncounted_characters(std::u32string_view text) {
  std::u32string seen;
  for (char32_t c : text) {
    if (is_white_space(c) || letter_value(c, AbjadSystem::kabir) != 0 || seen.find(c) != std::u32string::npos) continue;
    seen.push_back(c);
  }
  std::string listed;
  for (char32_t c : seen) listed += (listed.empty() ? "" : " ") + to_utf8(c);
  return listed;
}

}  // namespace

Result<std::uint32_t> number_or_kabir_value(std::string_view input, const CompiledRules* rules) {
  const std::string_view trimmed = trim_view(input);
  if (trimmed.empty()) return failure(ErrorCode::invalid_input, "یک عدد یا واژه وارد کن.");
  if (auto number = parse_decimal(trimmed, std::numeric_limits<std::uint32_t>::max())) {
    return static_cast<std::uint32_t>(*number);
  }
  // What the table's reading would silently count as the value of no letter at all.
  switch (number_fault(trimmed)) {
    case NumberFault::too_large:
      return failure(ErrorCode::invalid_input, "این عدد بزرگ\u200cتر از ۴٬۲۹۴٬۹۶۷٬۲۹۵ است؛ عددی کوچک\u200cتر وارد کن.");
    case NumberFault::negative:
      return failure(ErrorCode::invalid_input, "عدد منفی پذیرفته نمی\u200cشود؛ یک عدد درست و مثبت وارد کن.");
    case NumberFault::fraction:
      return failure(ErrorCode::invalid_input, "عدد اعشاری پذیرفته نمی\u200cشود؛ یک عدد درست و بدون ممیز وارد کن.");
    case NumberFault::not_a_number: break;
  }
  const std::u32string text = decode_utf8(with_compatibility_letters(trimmed));
  std::uint64_t value = word_value(text, AbjadSystem::kabir);
  if (rules) {
    value = rules->total(text);
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return failure(ErrorCode::invalid_input,
                     "ارزش این متن بزرگ\u200cتر از ۴٬۲۹۴٬۹۶۷٬۲۹۵ است؛ متنی کوتاه\u200cتر وارد کن.");
    }
  }
  if (value == 0) {
    return failure(
        ErrorCode::invalid_input,
        "هیچ حرفی از حروف ابجد در ورودی نیست؛ این نویسه\u200cها شمرده نمی\u200cشوند: " + uncounted_characters(text));
  }
  return static_cast<std::uint32_t>(value);
}

// Must use the same trimming and limit as number_or_kabir_value. Input that function refuses, such
// as a number that is too large, also gives true here, so the answer means something only once the
// reading has succeeded.
bool counts_letters_of(std::string_view input) {
  return !parse_decimal(trim_view(input), std::numeric_limits<std::uint32_t>::max()).has_value();
}

// Runs from 0 to 783; 784 itself gives 0.
std::uint32_t jafr_base(std::uint32_t n) { return n % JAFR_PAGES; }

// For n = 5000 the methods pass page 296 and letter 5000. Page 296 is 10 * 28 + 16, so jozv is 11
// and safhe 16 or 17. The letter falls at 1864 on its page, 16 * 112 + 72, so satr is 17 and khane
// is cell 19 or letter 1.
JafrCoordinates jafr_place(std::uint32_t page, std::uint32_t letter, JafrSafhe safhe, JafrKhane khane) {
  const std::uint32_t on_page = letter % JAFR_PAGE_LETTERS;
  const std::uint32_t in_part = page % JAFR_ALPHABET;
  // With zero_reads_one, remainders 0 and 1 share safhe 1 and 28 never occurs. Page 784 would give
  // jozv 29, but pages from jafr_base stop at 28.
  return {
      .jozv = page / JAFR_ALPHABET + 1,
      .safhe = safhe == JafrSafhe::from_one ? in_part + 1 : (in_part == 0 ? 1 : in_part),
      .satr = on_page / JAFR_ROW_LETTERS + 1,
      // A row holds 28 cells of four letters, so on_page % 4 is the letter within its cell.
      .khane = khane == JafrKhane::cell ? on_page % JAFR_ROW_LETTERS / 4 + 1 : on_page % 4 + 1,
  };
}

// The letter argument is n itself, not its base, since the base cannot tell apart the four
// stretches of 784 in a page's 3136 letters. Numbers 3136 apart get the same place.
JafrCoordinates jafr_method1(std::uint32_t n) {
  return jafr_place(jafr_base(n), n, JafrSafhe::zero_reads_one, JafrKhane::cell);
}

// Shares page and letter with jafr_method1, so jozv and satr agree between the two; only safhe and
// khane are read differently.
JafrCoordinates jafr_method2(std::uint32_t n) {
  return jafr_place(jafr_base(n), n, JafrSafhe::from_one, JafrKhane::letter_in_cell);
}

std::string calc_jafr(std::string_view input) {
  ReportWriter out;
  const std::string_view trimmed = trim_view(input);
  if (trimmed.empty()) {
    out.append(NO_VALUE);
    return std::move(out).take();
  }

  // Nothing is refused here: a text whose letters count nothing becomes 0 and still gets a full
  // report, with every coordinate 1.
  const std::uint32_t n = jafr_number(trimmed);
  const JafrCoordinates first = jafr_method1(n);
  const JafrCoordinates second = jafr_method2(n);

  out.linef("عدد: {}", n);
  out.empty_line();

  out.section("جزو صفحه سطر خانه ۱");
  coordinate_lines(out, first);
  out.linef("عدد پایه: {}", jafr_base(n));
  out.empty_line();

  out.section("جزو صفحه سطر خانه ۲");
  coordinate_lines(out, second);
  out.empty_line();

  out.section("تفسیر حروف");
  // Only the first placement is turned into letters. Its fields all lie within 1..28, so
  // coordinate_letter neither meets 0 nor wraps here.
  const std::array<std::pair<std::string_view, std::uint32_t>, 4> readings = {{
      {"جزو", first.jozv},
      {"صفحه", first.safhe},
      {"سطر", first.satr},
      {"خانه", first.khane},
  }};
  for (const auto& [name, value] : readings) {
    out.linef("{} = {}{}{}", name, value, ARROW, to_utf8(coordinate_letter(value)));
  }
  return std::move(out).take();
}

}  // namespace velmora
