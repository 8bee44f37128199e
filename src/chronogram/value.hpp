// A phrase's value read as a year, with a word's or number's value added or taken away.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "chronogram/calendars.hpp"
#include "support/result.hpp"

namespace velmora {

// {input, stamp, letters, add?, subtract?, year, calendar, reading, ignored, ignored_complete, dotted, undotted,
// alternatives}: the value of `input` under the rules, with a word's or number's value added or taken away (a
// typed number counts as itself), read as a year; what counted nothing (as letter_breakdown's account lists
// it); the dotted and the undotted letters' totals; and [{rules, stamp, value, year}] for every preset under
// which the same phrase makes another year.
Result<nlohmann::json> chronogram_value(std::string_view input, std::string_view add, std::string_view subtract,
                                        CalendarKind calendar, const CompiledRules& rules);

}  // namespace velmora
