// Phase 3 of the calculation report: the four entry numbers and the letter splits.
#include "reports/madakhel.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "abjad/letter_classes.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Two sides of a split, each keeping the letters in text order.
struct TwoSides {
  std::u32string first;
  std::u32string second;
};

template <typename GoesFirst>
TwoSides split_two(std::u32string_view text, GoesFirst goes_first) {
  TwoSides sides;
  // The conditional yields a reference to one of the two strings, so the letter is appended in
  // place and lands on exactly one side.
  for (char32_t c : text) (goes_first(c) ? sides.first : sides.second) += c;
  return sides;
}

bool is_undotted(char32_t c) { return letter_dots(c) == 0; }

// The order must follow the numeric values of NameClass: split_by_name_class uses the value as an
// index, while the block pairs part i with the label of entry i here.
constexpr std::array NAME_CLASSES{NameClass::malfuzi, NameClass::malyubi, NameClass::masruri};

// The three name-class texts, in NAME_CLASSES order; letters of no name class are left out.
std::array<std::u32string, 3> split_by_name_class(std::u32string_view text) {
  std::array<std::u32string, 3> parts;
  for (char32_t c : text) {
    if (const auto name = name_class(c)) parts[static_cast<std::size_t>(*name)] += c;
  }
  return parts;
}

void write_entries(ReportWriter& w, std::u32string_view text) {
  const std::uint32_t kabir = word_value(text, AbjadSystem::kabir);
  const std::uint32_t vazi = word_value(text, AbjadSystem::vazi);
  const std::uint64_t n = letter_count(text);
  // The product wraps in 32 bits before the division; no letters means no quotient.
  const std::uint32_t product = kabir * vazi;
  // Both quotients drop their remainder. A kabir of 66, a vazi of 20 and four letters give 66, 86,
  // 16 and 1320 / 4 = 330 on the four lines.
  const std::uint64_t wasit_kabir = n == 0 ? 0 : kabir / n;
  const std::uint64_t saghir = n == 0 ? 0 : product / n;
  w.subsection("مداخل اربعه");
  w.linef("کبیر: {}", kabir);
  w.linef("وسیط مجموعی: {}", kabir + vazi);
  w.linef("وسیط کبیر: {}", wasit_kabir);
  w.linef("صغیر: {}", saghir);
  w.empty_line();
}

void write_ranks(ReportWriter& w, std::u32string_view text) {
  std::array<std::u32string, 4> ranks;
  for (char32_t c : text) {
    const std::uint32_t v = letter_value(c, AbjadSystem::kabir);
    // The limits are exclusive: 9 is still a unit, 10 a ten, 100 a hundred, and 1000 or more goes
    // to the last rank.
    ranks[v < 10 ? 0 : v < 100 ? 1 : v < 1000 ? 2 : 3] += c;
  }
  w.subsection("تفکیک به رتبه");
  w.linef("آحاد: {}", to_utf8(ranks[0]));
  w.linef("عشرات: {}", to_utf8(ranks[1]));
  w.linef("مات: {}", to_utf8(ranks[2]));
  w.linef("الوف: {}", to_utf8(ranks[3]));
  w.empty_line();
}

void write_two_sides(ReportWriter& w, std::string_view title, std::string_view first_label,
                     std::string_view second_label, const TwoSides& sides) {
  w.subsection(title);
  w.linef("{}: {}", first_label, to_utf8(sides.first));
  w.linef("{}: {}", second_label, to_utf8(sides.second));
  w.empty_line();
}

}  // namespace

void write_madakhel_block(ReportWriter& w, std::string_view input) {
  const std::u32string text = normalize_text(input);
  w.phase_title("فاز ۳: مداخل");
  write_entries(w, text);
  write_ranks(w, text);

  const auto by_name = split_by_name_class(text);
  w.subsection("تفکیک ملفوظی/ملیوبی/مسروری");
  for (std::size_t i = 0; i < NAME_CLASSES.size(); ++i) {
    w.linef("{}: {}", label(NAME_CLASSES[i]), to_utf8(by_name[i]));
  }
  w.empty_line();

  write_two_sides(w, "تفکیک مهمله/معجمه", "مهمله", "معجمه", split_two(text, is_undotted));
  write_two_sides(w, "تفکیک نورانی/ظلمانی", label(Luminosity::luminous), label(Luminosity::dark),
                  split_two(text, [](char32_t c) { return luminosity(c) == Luminosity::luminous; }));
  write_two_sides(w, "تفکیک صوامت/نواطق", "صوامت", "نواطق",
                  split_two(text, [](char32_t c) { return mute_class(c) == Voice::mute; }));
  write_two_sides(w, "تفکیک متواخیه/غیرمتواخیه", label(Brotherly::brotherly), label(Brotherly::not_brotherly),
                  split_two(text, [](char32_t c) { return brotherly_class(c) == Brotherly::brotherly; }));

  TwoSides alternate;
  for (std::size_t i = 0; i < text.size(); ++i) (i % 2 == 0 ? alternate.first : alternate.second) += text[i];
  write_two_sides(w, "یکی در میان", "فرد", "زوج", alternate);

  w.subsection("تفکیک ثالثه (۶ سطر)");
  for (std::size_t i = 0; i < NAME_CLASSES.size(); ++i) {
    const TwoSides dots = split_two(by_name[i], is_undotted);
    w.linef("{} × مهمله: {}", label(NAME_CLASSES[i]), to_utf8(dots.first));
    w.linef("{} × معجمه: {}", label(NAME_CLASSES[i]), to_utf8(dots.second));
  }
}

std::string madakhel_block(std::string_view input) {
  ReportWriter out;
  write_madakhel_block(out, input);
  return std::move(out).take();
}

}  // namespace velmora
