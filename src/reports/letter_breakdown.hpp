// The calculation tab's summary: every letter of the normalised input with its value in each numeral system.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"

namespace velmora {

// The per-occurrence list stops here: a summary of more letters is read by its counts, and a list of a
// whole book would cost tens of megabytes to build, send and draw.
inline constexpr std::size_t LETTER_BREAKDOWN_LIST_LIMIT = 2000;

// {"normalized": text, "systems": [{"key", "name", "total"}...] in the numeral-system table's order, exact
//  totals, the kabir row also with "letters", its total written in abjad letters,
//  "letter_count": the number of letters,
//  "distinct": [{"letter", "count", "values": {key: value...}}...] one entry per distinct letter, in order
//  of first appearance,
//  "letters": [{"letter", "values"}...] one entry per occurrence in input order, the first
//  LETTER_BREAKDOWN_LIST_LIMIT only, "letters_complete": whether that list holds every letter,
//  "rules": the count under `rules` with its stamp and its account of every character (rule_count_json),
//  "dotted", "undotted": the totals of the dotted and of the undotted letters alone under `rules`,
//  "alternatives": [{"rules", "stamp", "total"}...] for every preset under which the total differs}.
// The interface re-adds a chosen system from this alone, so switching systems needs no second call.
nlohmann::json letter_breakdown(std::string_view input, const CompiledRules& rules = default_compiled_rules());

}  // namespace velmora
