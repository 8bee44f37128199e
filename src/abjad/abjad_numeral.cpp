// Writing numbers with the kabir letters of the units, tens, hundreds and thousands.
#include "abjad/abjad_numeral.hpp"

#include "abjad/normalize.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr char32_t kThousand = U'غ';

// Below 1000: one letter each for hundreds, tens and units, from ABJAD_ORDER's three runs of nine.
void append_below_thousand(std::u32string& out, std::uint64_t n) {
  const std::uint64_t hundreds = n / 100, tens = n / 10 % 10, units = n % 10;
  if (hundreds) out += ABJAD_ORDER[18 + hundreds - 1];
  if (tens) out += ABJAD_ORDER[9 + tens - 1];
  if (units) out += ABJAD_ORDER[units - 1];
}

void append_letters(std::u32string& out, std::uint64_t n) {
  const std::uint64_t thousands = n / 1000;
  if (thousands > 1) append_letters(out, thousands);
  if (thousands > 0) out += kThousand;
  append_below_thousand(out, n % 1000);
}

}  // namespace

std::string abjad_numeral(std::uint64_t n) {
  if (n == 0) return "—";
  std::u32string out;
  append_letters(out, n);
  return to_utf8(out);
}

}  // namespace velmora
