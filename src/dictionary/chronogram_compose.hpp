// Composing chronograms: the sets of one, two or three words of the list whose values add up to a year.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "chronogram/calendars.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/result.hpp"

namespace velmora {

inline constexpr std::uint32_t COMPOSE_MAX_WORDS = 3;
inline constexpr std::uint32_t COMPOSE_DEFAULT_LIMIT = 100;
inline constexpr std::uint32_t COMPOSE_MAX_LIMIT = 1000;
// A phrase wanted in every composition is a word or a few, never a verse.
inline constexpr std::size_t COMPOSE_MUST_LETTERS = 64;

struct ComposeRequest {
  std::int64_t year = 0;          // already checked as a year
  std::uint32_t words = 2;        // 1 to COMPOSE_MAX_WORDS
  std::string_view must_include;  // its value is taken from the year first; its words are in no phrase
  std::uint64_t offset = 0;
  std::uint32_t limit = COMPOSE_DEFAULT_LIMIT;
  bool common_only = true;  // the phrases of common words alone, or of the whole list
};

// {stamp, letters, list, year, target, words, mustInclude?, total, totals: {common, all}, exact, offset,
// phrases: [{text, words: [{text, value, common}], common}]}. `total` counts every set of distinct words (of
// the common words alone unless the whole list is asked for) whose values sum to the target, `totals` both
// counts; the phrases are the page [offset, offset + limit) of them in a fixed order: the sets with more
// common words first, then the most even split of the value, then the list's order. A phrase's words are
// written as the list writes them; the wanted phrase (`mustInclude`) is given once, not in each.
Result<nlohmann::json> compose_chronograms(std::shared_ptr<const Dictionary> dictionary, const CompiledRules& rules,
                                           const ComposeRequest& request);
// The same with {reading}: the year read in `calendar` as year_reading reads it.
Result<nlohmann::json> compose_chronograms_read_in(std::shared_ptr<const Dictionary> dictionary,
                                                   const CompiledRules& rules, const ComposeRequest& request,
                                                   CalendarKind calendar);

}  // namespace velmora
