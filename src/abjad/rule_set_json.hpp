// A rule set as a JSON object: the form saved in the data folder, exported and imported.
#pragma once

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "support/result.hpp"

namespace velmora {

// Values above this would let a long text's total leave the exact range.
inline constexpr std::uint32_t RULE_VALUE_LIMIT = 1'000'000;
inline constexpr std::size_t RULE_NAME_MAX_LETTERS = 60;
inline constexpr std::size_t RULE_EXTRA_LIMIT = 100;

// {"name", "stamp", "values": {letter: number} for the 28 letters, "options": {key: choice}, "extra":
//  {letter: base letter or number}}. The stamp is written for readers and ignored when read back.
nlohmann::json rule_set_to_json(const RuleSet& rules);

// The whole object is checked before anything is kept: a damaged field gives an invalid_input failure that
// names the field and what it must hold. The name is kept trimmed and in NFC; a preset's name, or one that
// would pass for it, cannot be taken by a user's set.
Result<RuleSet> rule_set_from_json(const nlohmann::json& value);

// The account of a count the summary shows: {"name", "stamp", "preset", "total", "letter_count", "counted":
//  [{"written", "as", "value", "changed"}...] (the first `letter_limit`), "counted_complete", "ignored":
//  [{"character", "kind", "count"}...], "ignored_complete"}. "as" is empty for a fixed extra value.
nlohmann::json rule_count_json(const CompiledRules& rules, std::u32string_view text, std::size_t letter_limit);
// The "ignored" list of that account alone: what counted nothing, each distinct character once.
nlohmann::json ignored_json(const RuleCount& count);

}  // namespace velmora
