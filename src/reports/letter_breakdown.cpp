// The calculation tab's summary data: totals per system, the kabir total in letters, and each letter's values.
#include "reports/letter_breakdown.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "abjad/abjad_numeral.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/utf8.hpp"

namespace velmora {

nlohmann::json letter_breakdown(std::string_view input) {
  const std::u32string letters = normalize_text(input);

  nlohmann::json systems = nlohmann::json::array();
  for (const AbjadSystem system : ALL_SYSTEMS) {
    const std::uint32_t total = word_value(letters, system);
    nlohmann::json row = {
        {"key", std::string(system_key(system))}, {"name", std::string(system_display_name(system))}, {"total", total}};
    // Numbers are written in letters by their traditional values only.
    if (system == AbjadSystem::kabir) row["letters"] = abjad_numeral(total);
    systems.push_back(std::move(row));
  }

  nlohmann::json rows = nlohmann::json::array();
  for (const char32_t letter : letters) {
    nlohmann::json values = nlohmann::json::object();
    for (const AbjadSystem system : ALL_SYSTEMS) values[std::string(system_key(system))] = letter_value(letter, system);
    rows.push_back({{"letter", to_utf8(letter)}, {"values", std::move(values)}});
  }

  return {{"normalized", to_utf8(letters)}, {"systems", std::move(systems)}, {"letters", std::move(rows)}};
}

}  // namespace velmora
