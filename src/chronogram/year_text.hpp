// A year typed by a person, and a year checked against the years the calendars read.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

// ASCII, Persian or Arabic-Indic digits, 1 to 9999. `what` names the field in the refusal ("سال",
// "آغاز بازه").
Result<std::int64_t> read_year(std::string_view text, std::string_view what);

// The year itself when it is one the calendars read.
Result<std::int64_t> checked_year(std::int64_t year, std::string_view what);

}  // namespace velmora
