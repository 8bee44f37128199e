#include "reports/letter_breakdown.hpp"

#include <string>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"

namespace velmora {

nlohmann::json letter_breakdown(std::string_view input) {
  const std::u32string letters = normalize_text(input);

  nlohmann::json systems = nlohmann::json::array();
  for (const AbjadSystem system : ALL_SYSTEMS) {
    systems.push_back({{"key", std::string(system_key(system))},
                       {"name", std::string(system_display_name(system))},
                       {"total", word_value(letters, system)}});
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
