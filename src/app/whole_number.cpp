// Whole numbers of our own commands: one reader, one range check, one sentence for every refusal.
#include "app/whole_number.hpp"

#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

Failure refused(const WholeRange& range, std::string_view shown, std::string_view fault) {
  return failure(ErrorCode::invalid_input,
                 fmt::format("{} «{}» {}: {} باید عددی درست از {} تا {} باشد.", range.what, shown, fault, range.what,
                             persian_digits(range.min), persian_digits(range.max)));
}

Result<std::int64_t> within(const WholeRange& range, std::uint64_t number, std::string_view shown) {
  if (number < static_cast<std::uint64_t>(range.min) || number > static_cast<std::uint64_t>(range.max))
    return refused(range, shown, "بیرون از بازه است");
  return static_cast<std::int64_t>(number);
}

std::string_view fault_text(NumberFault fault) {
  switch (fault) {
    case NumberFault::too_large: return "بسیار بزرگ است";
    case NumberFault::negative: return "منفی است";
    case NumberFault::fraction: return "اعشاری است";
    case NumberFault::not_a_number: break;
  }
  return "عدد نیست";
}

}  // namespace

Result<std::int64_t> read_whole(const nlohmann::json& value, const WholeRange& range) {
  if (value.is_string()) {
    const std::string_view text = trim_view(value.get_ref<const std::string&>());
    if (const auto number = parse_decimal(text, std::numeric_limits<std::uint64_t>::max()))
      return within(range, *number, text);
    return refused(range, text, fault_text(number_fault(text)));
  }
  if (value.is_number_unsigned()) return within(range, value.get<std::uint64_t>(), value.dump());
  if (value.is_number_integer()) {
    if (value.get<std::int64_t>() < 0) return refused(range, value.dump(), "منفی است");
    return within(range, value.get<std::uint64_t>(), value.dump());
  }
  if (value.is_number_float()) return refused(range, value.dump(), "اعشاری است");
  return failure(ErrorCode::bad_argument,
                 fmt::format("{} باید عددی درست از {} تا {} باشد، به رقم یا به صورت عدد.", range.what,
                             persian_digits(range.min), persian_digits(range.max)));
}

}  // namespace velmora
