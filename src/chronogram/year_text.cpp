#include "chronogram/year_text.hpp"

#include <limits>

#include <fmt/format.h>

#include "chronogram/year_range.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

Result<std::int64_t> read_year(std::string_view text, std::string_view what) {
  const std::string_view trimmed = trim_view(text);
  if (trimmed.empty()) return failure(ErrorCode::invalid_input, fmt::format("{} را وارد کن.", what));
  const auto number = parse_decimal(trimmed, std::numeric_limits<std::uint64_t>::max());
  if (!number) {
    switch (number_fault(trimmed)) {
      case NumberFault::too_large:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» بسیار بزرگ است: سال باید {} باشد.", what, trimmed, year_range_text()));
      case NumberFault::negative:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» منفی است: سال باید {} باشد.", what, trimmed, year_range_text()));
      case NumberFault::fraction:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» اعشاری است: سال عددی درست {} است.", what, trimmed, year_range_text()));
      case NumberFault::not_a_number: break;
    }
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "{} «{}» عدد نیست: یک سال با رقم‌های فارسی یا لاتین بنویس.", what,
            trimmed));
  }
  if (*number > static_cast<std::uint64_t>(CHRONOGRAM_MAX_YEAR))
    return failure(ErrorCode::invalid_input,
                   fmt::format("{} «{}» بیرون از تقویم‌هاست: سال باید {} باشد.", what,
                               trimmed, year_range_text()));
  return checked_year(static_cast<std::int64_t>(*number), what);
}

Result<std::int64_t> checked_year(std::int64_t year, std::string_view what) {
  if (year < CHRONOGRAM_MIN_YEAR || year > CHRONOGRAM_MAX_YEAR)
    return failure(ErrorCode::invalid_input,
                   fmt::format("{} {} را نمی‌توان سال خواند: سال باید {} باشد.", what,
                               persian_digits(year), year_range_text()));
  return year;
}

}  // namespace velmora
