#include "chronogram/value.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "chronogram/year_range.hpp"
#include "chronogram/year_reading.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

using nlohmann::json;

struct Adjustment {
  std::uint64_t value = 0;
  bool given = false;
};

// A number typed as itself, or the letters of a word or a letter.
Result<Adjustment> adjustment(std::string_view text, const CompiledRules& rules, std::string_view what) {
  const std::string_view trimmed = trim_view(text);
  if (trimmed.empty()) return Adjustment{};
  constexpr std::uint64_t LARGEST = CHRONOGRAM_MAX_YEAR * 10;
  if (const auto number = parse_decimal(trimmed, LARGEST)) return Adjustment{*number, true};
  switch (number_fault(trimmed)) {
    case NumberFault::too_large:
      return failure(ErrorCode::invalid_input, fmt::format("عدد «{}» ({}) بیش از اندازه بزرگ است: عدد باید تا {} باشد.",
                                                           trimmed, what, persian_digits(LARGEST)));
    case NumberFault::negative:
      return failure(
          ErrorCode::invalid_input,
          fmt::format("عدد «{}» ({}) منفی است: عددی مثبت یا واژه‌ای بنویس.", trimmed,
                      what));
    case NumberFault::fraction:
      return failure(
          ErrorCode::invalid_input,
          fmt::format("عدد «{}» ({}) اعشاری است: عددی درست یا واژه‌ای بنویس.",
                      trimmed, what));
    case NumberFault::not_a_number: break;
  }
  const std::uint64_t value = rules.total(decode_utf8(trimmed));
  if (value == 0)
    return failure(ErrorCode::invalid_input, fmt::format("در «{}» ({}) حرفی با ارزش یا عددی نیست.", trimmed, what));
  return Adjustment{value, true};
}

}  // namespace

Result<nlohmann::json> chronogram_value(std::string_view input, std::string_view add, std::string_view subtract,
                                        CalendarKind calendar, const RuleSet& rules) {
  const std::string_view phrase = trim_view(input);
  if (phrase.empty()) return failure(ErrorCode::invalid_input, "عبارت ماده‌تاریخ را وارد کن.");
  const CompiledRules compiled(rules);
  const std::uint64_t letters = compiled.total(decode_utf8(phrase));
  if (letters == 0) return failure(ErrorCode::invalid_input, "در این عبارت حرفی با ارزش ابجد نیست.");
  const Result<Adjustment> plus = adjustment(add, compiled, "افزودنی");
  if (!plus) return plus.failure();
  const Result<Adjustment> minus = adjustment(subtract, compiled, "کاستنی");
  if (!minus) return minus.failure();
  const std::int64_t year = static_cast<std::int64_t>(letters) + static_cast<std::int64_t>(plus.value().value) -
                            static_cast<std::int64_t>(minus.value().value);
  Result<json> reading = year_reading(year, calendar);
  if (!reading) {
    if (reading.code() != ErrorCode::invalid_input) return reading.failure();
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "ارزش این عبارت {} است و {} را نمی‌توان سال خواند: سال باید {} باشد.",
            persian_digits(static_cast<std::int64_t>(letters)), persian_digits(year), year_range_text()));
  }
  json out{{"input", phrase},
           {"stamp", rules.stamp()},
           {"letters", letters},
           {"year", year},
           {"calendar", calendar_key(calendar)},
           {"reading", std::move(reading).value()}};
  if (plus.value().given) out["add"] = {{"text", trim_view(add)}, {"value", plus.value().value}};
  if (minus.value().given) out["subtract"] = {{"text", trim_view(subtract)}, {"value", minus.value().value}};
  return out;
}

}  // namespace velmora
