#include "chronogram/value.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "abjad/rule_set_json.hpp"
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

// The phrase's letters and the year they make with the adjustments, under one rule set.
struct Count {
  std::uint64_t letters = 0;
  Adjustment plus, minus;
  std::int64_t year = 0;
};

Result<Count> count_under(const CompiledRules& rules, std::string_view phrase, std::string_view add,
                          std::string_view subtract) {
  Count count;
  count.letters = rules.total(decode_utf8(phrase));
  if (count.letters == 0) return failure(ErrorCode::invalid_input, "در این عبارت حرفی با ارزش ابجد نیست.");
  Result<Adjustment> plus = adjustment(add, rules, "افزودنی");
  if (!plus) return plus.failure();
  Result<Adjustment> minus = adjustment(subtract, rules, "کاستنی");
  if (!minus) return minus.failure();
  count.plus = plus.value();
  count.minus = minus.value();
  count.year = static_cast<std::int64_t>(count.letters) + static_cast<std::int64_t>(count.plus.value) -
               static_cast<std::int64_t>(count.minus.value);
  return count;
}

// Every preset under which the same phrase and adjustments make another year: what a reader of another
// tradition would count.
json alternatives(const CompiledRules& chosen, std::int64_t year, std::string_view phrase, std::string_view add,
                  std::string_view subtract) {
  json out = json::array();
  for (const Preset& preset : PRESETS) {
    const CompiledRules& other = compiled_preset(preset);
    if (chosen.rules().preset == preset.key) continue;
    const Result<Count> count = count_under(other, phrase, add, subtract);
    if (!count || count.value().year == year || !checked_year(count.value().year, "سال")) continue;
    out.push_back({{"rules", preset.key},
                   {"stamp", preset.stamp},
                   {"value", count.value().letters},
                   {"year", count.value().year}});
  }
  return out;
}

}  // namespace

Result<nlohmann::json> chronogram_value(std::string_view input, std::string_view add, std::string_view subtract,
                                        CalendarKind calendar, const CompiledRules& compiled) {
  const std::string_view phrase = trim_view(input);
  if (phrase.empty()) return failure(ErrorCode::invalid_input, "عبارت ماده‌تاریخ را وارد کن.");
  const Result<Count> counted = count_under(compiled, phrase, add, subtract);
  if (!counted) return counted.failure();
  const Count& count = counted.value();
  Result<json> reading = year_reading(count.year, calendar);
  if (!reading) {
    if (reading.code() != ErrorCode::invalid_input) return reading.failure();
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "ارزش این عبارت {} است و {} را نمی‌توان سال خواند: سال باید {} باشد.",
            persian_digits(static_cast<std::int64_t>(count.letters)), persian_digits(count.year), year_range_text()));
  }
  const std::u32string letters = decode_utf8(phrase);
  const RuleCount account = compiled.count(letters, 0);
  const DottedTotals dots = dotted_totals(compiled, letters);
  json out{{"input", phrase},
           {"stamp", compiled.rules().stamp()},
           {"letters", count.letters},
           {"year", count.year},
           {"calendar", calendar_key(calendar)},
           {"reading", std::move(reading).value()},
           {"ignored", ignored_json(account)},
           {"ignored_complete", account.ignored_complete},
           {"dotted", dots.dotted},
           {"undotted", dots.undotted},
           {"alternatives", alternatives(compiled, count.year, phrase, add, subtract)}};
  if (count.plus.given) out["add"] = {{"text", trim_view(add)}, {"value", count.plus.value}};
  if (count.minus.given) out["subtract"] = {{"text", trim_view(subtract)}, {"value", count.minus.value}};
  return out;
}

}  // namespace velmora
