// Divisors, primality, golden ratio, squares and digits of a word's kabir value.
#include "reports/tahlil_riyazi.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "abjad/number_properties.hpp"
#include "abjad/numeral_systems.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::array<std::uint32_t, 16> COMMON_DIVISORS = {2, 3, 4, 5, 7, 9, 11, 13, 17, 19, 23, 28, 29, 37, 40, 73};

// |K/V − 1.618| < 0.05 decided in integers (×1000·V) so that ratios on the
// boundary do not depend on floating-point rounding. K/V itself, not max/min as the relations read it.
bool kabir_over_vazi_near_phi(std::uint32_t kabir, std::uint32_t vazi) {
  const std::int64_t distance = std::llabs(std::int64_t{1000} * kabir - std::int64_t{1618} * vazi);
  return distance < std::int64_t{50} * vazi;
}

std::vector<std::uint32_t> decimal_digits(std::uint32_t n) {
  std::vector<std::uint32_t> digits;
  // Remainders come out last digit first, so each goes in at the front: 120 yields 0, 2, 1 and
  // ends as 1, 2, 0. Zero gives an empty list.
  for (; n > 0; n /= 10) digits.insert(digits.begin(), n % 10);
  return digits;
}

}  // namespace

std::string tahlil_riyazi(std::string_view input) {
  // Blankness is judged on the raw input, before normalising, and a blank one gets no heading
  // either.
  if (trim_view(input).empty()) return {};

  const std::u32string word = normalize_text(input);
  const std::uint32_t kabir = word_value(word, AbjadSystem::kabir);
  const std::uint32_t vazi = word_value(word, AbjadSystem::vazi);

  ReportWriter out;
  out.phase_title("فاز ۹: تحلیل ریاضی");
  out.linef("واژه: {}", to_utf8(word));
  out.linef("کبیر: {}{}وضعی: {}", kabir, WIDE_FIELD_SEPARATOR, vazi);
  out.empty_line();

  out.subsection("بخش\u200cپذیری");
  std::vector<std::uint32_t> divisors;
  for (std::uint32_t d : COMMON_DIVISORS) {
    if (kabir % d == 0) divisors.push_back(d);
  }
  if (divisors.empty()) {
    out.line("هیچ\u200cکدام از بخش\u200cکننده\u200cهای رایج");
  } else {
    out.linef("بخش\u200cپذیر بر: {}", number_list(divisors));
  }
  out.empty_line();

  out.subsection("عدد اول؟");
  if (is_prime_u32(kabir)) {
    out.linef("{} عدد اول است ✓", kabir);
  } else {
    out.linef("{} عدد اول نیست", kabir);
  }
  out.empty_line();

  out.subsection("تناسب طلایی");
  // The guard keeps a vazi of 0 out of the division; the heading then stands with nothing under
  // it.
  if (vazi != 0) {
    out.linef("نسبت کبیر/وضعی = {}", fixed_decimal(kabir, vazi, 4));
    if (kabir_over_vazi_near_phi(kabir, vazi)) out.line("⚠ نزدیک به φ (فی) است!");
  }
  out.empty_line();

  out.subsection("مربع کامل");
  const std::uint32_t root = integer_sqrt(kabir);
  // Squaring the root back decides the matter: 144 gives 12 and 12 × 12 matches, while 150 has no
  // whole root that does. The product is 64-bit so that it cannot wrap.
  if (std::uint64_t{root} * root == kabir) {
    out.linef("{} = {}² ✓", kabir, root);
  } else {
    out.line("مربع کامل نیست");
  }
  out.empty_line();

  out.subsection("ارقام و الگو");
  out.linef("ارقام: {}", number_list(decimal_digits(kabir)));
  out.linef("ریشه رقمی: {}", digital_root(kabir));
  const std::vector<std::string_view> patterns = digit_patterns(kabir);
  if (patterns.empty()) {
    out.line("الگوی خاصی ندارد");
  } else {
    out.linef("الگوها: {}", fmt::join(patterns, "، "));
  }
  // take() can be called only on an rvalue. It moves the text out, so the writer must not be used
  // after this.
  return std::move(out).take();
}

}  // namespace velmora
