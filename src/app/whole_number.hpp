// The one reader of a whole number our own commands take: a JSON number or a text of digits alike.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "support/result.hpp"

namespace velmora {

// The range of a whole-number argument and what the user calls it, for the message that refuses it.
struct WholeRange {
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::string_view what;  // «سال», «بیشینه واژه‌های پیاپی» …
};

// A JSON integer, or a text of ASCII, Persian or Arabic-Indic digits with white space around it, within
// `range`. A text that is no number, a sign, a fraction or a value outside the range: invalid_input with one
// Persian sentence that names `what` and the range; any other JSON value: bad_argument.
Result<std::int64_t> read_whole(const nlohmann::json& value, const WholeRange& range);

}  // namespace velmora
