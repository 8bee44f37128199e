// The search of a text for chronograms: the phrases whose value is a given year or a plausible one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "chronogram/calendars.hpp"
#include "support/result.hpp"

namespace velmora {

// A search that outlives its answer's use would only slow the page: hits past this are counted, not listed.
inline constexpr std::size_t CHRONOGRAM_HIT_LIMIT = 1000;
inline constexpr std::uint32_t CHRONOGRAM_DEFAULT_MAX_WORDS = 5;
inline constexpr std::uint32_t CHRONOGRAM_MAX_WORDS = 12;
inline constexpr std::int64_t CHRONOGRAM_PLAUSIBLE_FROM = 600;
inline constexpr std::int64_t CHRONOGRAM_PLAUSIBLE_TO = 1450;

struct ChronogramSearch {
  // With a year: every line, hemistich and run of up to `max_words` words of exactly that value. Without:
  // the hemistichs (and the words after a cue word in the same hemistich) whose value falls in [from, to].
  std::optional<std::int64_t> year;
  std::int64_t from = CHRONOGRAM_PLAUSIBLE_FROM;
  std::int64_t to = CHRONOGRAM_PLAUSIBLE_TO;
  CalendarKind calendar = CalendarKind::hijri;
  std::uint32_t max_words = CHRONOGRAM_DEFAULT_MAX_WORDS;
};

// {stamp, calendar, mode, from, to, lines, total, hits: [{line, part, kind, text, value, cue, years, rank,
// cueWord, cueAt}]}. `part` is the hemistich's place in its line (1, 2, ...), 0 for a whole line; `kind` is
// line, hemistich, words or afterCue; `years` holds the first and last year the value overlaps in each
// calendar. A hit follows a cue (`cue` true) when a cue word stands before its first word in its line or the
// line before (a line without words ends it); `cueWord` is that word as written and `cueAt` its {line,
// part}, both absent when none. With a year the hits come by `rank`: 1 a hemistich after a cue, 2 a
// hemistich, 3 a line, 4 words after a cue, 5 other words; without one, the hits after a cue first (no
// rank). Within either, in the text's order; the hits listed are the first CHRONOGRAM_HIT_LIMIT of that order.
// A long text is read in pieces of whole lines at once, one a core.
Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search,
                                       const CompiledRules& rules);
// The same with the text read in `pieces` pieces (fewer when it has fewer lines), whatever the machine.
Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search,
                                       const CompiledRules& rules, std::size_t pieces);

}  // namespace velmora
