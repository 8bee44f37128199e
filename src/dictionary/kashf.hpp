// The exploration actions of the dictionary (kashf_dispatcher): statistics, one word, one value, dense,
// isolated and nearby values.
#pragma once

#include <cstdint>
#include <string_view>

#include "abjad/result.hpp"

namespace velmora {

struct Dictionary;

// Fails only for an action key outside amar, kalame, ham, top, tak, khoshe.
Result<std::string> kashf_dispatcher(const Dictionary& dictionary, std::string_view action, std::string_view input);

// The number readers of `top` and `khoshe`: an optional "+" and ASCII digits, else the fallback.
std::uint64_t kashf_count(std::string_view input);   // fallback 20
std::uint32_t kashf_centre(std::string_view input);  // fallback 0

}  // namespace velmora
