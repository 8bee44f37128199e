// The calculation tab's summary: every letter of the normalised input with its value in each numeral system.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

// {"normalized": text, "systems": [{"key", "name", "total"}...] in the numeral-system table's order, the kabir
//  row also with "letters", its total written in abjad letters,
//  "letters": [{"letter", "values": {key: value...}}...] one entry per occurrence, in input order}.
// The interface re-adds a chosen system from this alone, so switching systems needs no second call.
nlohmann::json letter_breakdown(std::string_view input);

}  // namespace velmora
