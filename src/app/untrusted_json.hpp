// The one reader for JSON text that comes from outside the process: server bodies, `run` arguments,
// batch lines and the window's messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/result.hpp"

namespace velmora {

// Our arguments are flat objects; a few hundred levels leave room for any honest caller.
inline constexpr std::size_t MAX_JSON_DEPTH = 256;

// Text that is not JSON gives a discarded value, as nlohmann's non-throwing parse does, so each caller
// keeps its own answer for it. Nesting deeper than MAX_JSON_DEPTH is a failure found while parsing:
// such a value is never built, so nothing later can overflow the stack copying or walking it.
Result<nlohmann::json> parse_untrusted_json(std::string_view text);
// The same value; a string that is most of `text` (a long text argument) is read into `text`'s own buffer,
// which it takes, so a long request is held once. `text` is left unspecified.
Result<nlohmann::json> parse_untrusted_json_in_place(std::string&& text);

// The first byte from `at` that a JSON string does not hold as it is: a quote, a backslash or a control
// character; `end` when there is none.
const char* end_of_plain_json(const char* at, const char* end);

}  // namespace velmora
