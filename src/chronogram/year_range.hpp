// The years a chronogram may be read as, and numbers written in Persian digits for the texts about them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

// Every calendar reads these years in all three; past them the sources of chronograms have nothing to say.
inline constexpr std::int64_t CHRONOGRAM_MIN_YEAR = 1;
inline constexpr std::int64_t CHRONOGRAM_MAX_YEAR = 9999;

// "از ۱ تا ۹۹۹۹"
const std::string& year_range_text();

// The year itself when it is one the calendars read; `what` names it in the refusal ("سال", "آغاز بازه").
Result<std::int64_t> checked_year(std::int64_t year, std::string_view what);

}  // namespace velmora
