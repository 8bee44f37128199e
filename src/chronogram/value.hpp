// A phrase's value read as a year, with a word's or number's value added or taken away.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "chronogram/calendars.hpp"
#include "support/result.hpp"

namespace velmora {

// {input, stamp, letters, add?, subtract?, year, calendar, reading}: the value of `input` under the rules,
// with a word's or number's value added or taken away (a typed number counts as itself), read as a year.
Result<nlohmann::json> chronogram_value(std::string_view input, std::string_view add, std::string_view subtract,
                                        CalendarKind calendar, const RuleSet& rules);

}  // namespace velmora
