// Side-by-side values of many words or phrases: one row per line, every numeral system in columns.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "support/result.hpp"

namespace velmora {

// More lines than this are refused rather than cut short, so a table never silently misses words.
inline constexpr std::size_t COMPARE_MAX_LINES = 5000;

// {columns: [...], rows: [[text, one value per system..., letter count, digital root of kabir], ...]}.
// Each non-blank line, trimmed, is one row in input order; no lines or too many is a failure.
// With a rule set, a column of each line's total under it follows the text, headed with the set's stamp.
Result<nlohmann::json> compare_words(std::string_view input, const CompiledRules* rules = nullptr);

}  // namespace velmora
