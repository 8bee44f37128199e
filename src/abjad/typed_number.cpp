// One reading of typed numbers for the commands that take "a number or a word".
#include "abjad/typed_number.hpp"

#include <limits>

#include "abjad/decimal.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"

namespace velmora {

std::string ascii_digits(std::string_view text) {
  std::u32string out = decode_utf8(text);
  for (char32_t& c : out) {
    if (c >= 0x06F0 && c <= 0x06F9) c = U'0' + (c - 0x06F0);
    else if (c >= 0x0660 && c <= 0x0669) c = U'0' + (c - 0x0660);
  }
  return to_utf8(out);
}

Result<std::uint32_t> number_or_kabir_value(std::string_view input) {
  const std::string_view trimmed = trim_view(input);
  if (trimmed.empty()) return failure("یک عدد یا واژه وارد کن.");
  if (auto number = parse_decimal(ascii_digits(trimmed), std::numeric_limits<std::uint32_t>::max())) {
    return static_cast<std::uint32_t>(*number);
  }
  return word_value(decode_utf8(trimmed), AbjadSystem::kabir);
}

}  // namespace velmora
