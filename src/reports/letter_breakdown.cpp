// The calculation tab's summary data: totals per system, the kabir total in letters, and each letter's values.
#include "reports/letter_breakdown.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "abjad/abjad_numeral.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/rule_set_json.hpp"
#include "support/compatibility_letters.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

nlohmann::json values_of(char32_t letter) {
  nlohmann::json values = nlohmann::json::object();
  for (const AbjadSystem system : ALL_SYSTEMS) values[std::string(system_key(system))] = letter_value(letter, system);
  return values;
}

// Every preset under which the text counts otherwise: what a reader of another tradition would find.
nlohmann::json alternatives(const CompiledRules& chosen, std::u32string_view text) {
  const std::uint64_t total = chosen.total(text);
  nlohmann::json out = nlohmann::json::array();
  for (const Preset& preset : PRESETS) {
    if (chosen.rules().preset == preset.key) continue;
    const std::uint64_t other = compiled_preset(preset).total(text);
    if (other != total) out.push_back({{"rules", preset.key}, {"stamp", preset.stamp}, {"total", other}});
  }
  return out;
}

}  // namespace

nlohmann::json letter_breakdown(std::string_view input, const CompiledRules& rules) {
  const std::u32string text = decode_utf8(input);
  // Presentation forms as their letters; the rules' account below shows them as they were written.
  const std::u32string letters = normalize_text(decode_utf8(with_compatibility_letters(input)));

  nlohmann::json systems = nlohmann::json::array();
  for (const AbjadSystem system : ALL_SYSTEMS) {
    const std::uint64_t total = word_total(letters, system);
    nlohmann::json row = {
        {"key", std::string(system_key(system))}, {"name", std::string(system_display_name(system))}, {"total", total}};
    // Numbers are written in letters by their traditional values only.
    if (system == AbjadSystem::kabir) row["letters"] = abjad_numeral(total);
    systems.push_back(std::move(row));
  }

  // One entry per distinct letter, so a long text costs the size of its alphabet, not of its length.
  std::vector<std::pair<char32_t, std::uint64_t>> counted;
  std::unordered_map<char32_t, std::size_t> position;
  for (const char32_t letter : letters) {
    const auto [found, added] = position.try_emplace(letter, counted.size());
    if (added) counted.emplace_back(letter, 0);
    ++counted[found->second].second;
  }
  nlohmann::json distinct = nlohmann::json::array();
  for (const auto& [letter, count] : counted) {
    distinct.push_back({{"letter", to_utf8(letter)}, {"count", count}, {"values", values_of(letter)}});
  }

  nlohmann::json rows = nlohmann::json::array();
  const std::size_t listed = std::min(letters.size(), LETTER_BREAKDOWN_LIST_LIMIT);
  for (std::size_t i = 0; i < listed; ++i)
    rows.push_back({{"letter", to_utf8(letters[i])}, {"values", values_of(letters[i])}});

  const DottedTotals dots = dotted_totals(rules, text);
  return {{"normalized", to_utf8(letters)},
          {"systems", std::move(systems)},
          {"letter_count", letters.size()},
          {"distinct", std::move(distinct)},
          {"letters", std::move(rows)},
          {"letters_complete", listed == letters.size()},
          {"rules", rule_count_json(rules, text, LETTER_BREAKDOWN_LIST_LIMIT)},
          {"dotted", dots.dotted},
          {"undotted", dots.undotted},
          {"alternatives", alternatives(rules, text)}};
}

}  // namespace velmora
