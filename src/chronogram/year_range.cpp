#include "chronogram/year_range.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "support/decimal.hpp"

namespace velmora {

const std::string& year_range_text() {
  static const std::string text =
      fmt::format("از {} تا {}", persian_digits(CHRONOGRAM_MIN_YEAR), persian_digits(CHRONOGRAM_MAX_YEAR));
  return text;
}

Result<std::int64_t> checked_year(std::int64_t year, std::string_view what) {
  if (year < CHRONOGRAM_MIN_YEAR || year > CHRONOGRAM_MAX_YEAR)
    return failure(ErrorCode::invalid_input,
                   fmt::format("{} {} را نمی‌توان سال خواند: سال باید {} باشد.", what,
                               persian_digits(year), year_range_text()));
  return year;
}

}  // namespace velmora
