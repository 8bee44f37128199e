// The comparison table behind the «مقایسه» tab and `velmora run compare_words`.
#include "reports/compare_words.hpp"

#include <optional>
#include <vector>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "abjad/number_properties.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/compatibility_letters.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Builds a table of headings and rows from text holding one word or phrase per line. The input is
// split into trimmed, non-blank views, refused when there are none or too many, and each line is
// then valued under the optional rule set and every numeral system. Headings and cells are pushed
// separately in the same order, so a column added to one must be added to the other at the same
// place.
std::vector<std::string_view> non_blank_lines(std::string_view input) {
  std::vector<std::string_view> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = trim_view(input.substr(0, end));
    if (!line.empty()) lines.push_back(line);
    // Without this stop the last line would repeat forever: npos + 1 wraps to 0, and remove_prefix
    // would take nothing away.
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

Result<nlohmann::json> compare_words(std::string_view input, const CompiledRules* rules) {
  const std::vector<std::string_view> lines = non_blank_lines(input);
  if (lines.empty())
    return failure(ErrorCode::invalid_input, "هیچ سطری برای مقایسه نیست؛ هر واژه یا عبارت را در یک سطر بنویس.");
  if (lines.size() > COMPARE_MAX_LINES) {
    return failure(ErrorCode::too_large, fmt::format("حداکثر {} سطر را می\u200cتوان مقایسه کرد؛ این متن {} سطر دارد.",
                                                     COMPARE_MAX_LINES, lines.size()));
  }

  nlohmann::json columns = nlohmann::json::array({"متن"});
  if (rules) columns.push_back(fmt::format("با قواعد «{}»", rules->rules().stamp()));
  for (AbjadSystem system : ALL_SYSTEMS) columns.push_back(system_display_name(system));
  columns.push_back("تعداد حروف");
  columns.push_back("ریشه رقمی");

  nlohmann::json rows = nlohmann::json::array();
  for (std::string_view line : lines) {
    const std::u32string letters = normalize_text(with_compatibility_letters(line));
    nlohmann::json row = nlohmann::json::array({line});
    if (rules) row.push_back(rules->total(decode_utf8(line)));
    // Exact totals: a long line must not wrap at 2^32 the way the traditional reports do.
    for (AbjadSystem system : ALL_SYSTEMS) row.push_back(word_total(letters, system));
    row.push_back(letters.size());
    row.push_back(digital_root(word_total(letters, AbjadSystem::kabir)));
    rows.push_back(std::move(row));
  }
  return nlohmann::json{{"columns", std::move(columns)}, {"rows", std::move(rows)}};
}

}  // namespace velmora
