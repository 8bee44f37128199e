#include "app/chronogram_commands.hpp"

#include "app/command_body.hpp"
#include "chronogram/value.hpp"
#include "texts/parsed_text.hpp"

namespace velmora {

InvokeResult run_chronogram_value(const ChronogramValueArgs& args, const CommandCall&) {
  return json_or_failure(chronogram_value(args.input, args.add, args.subtract, args.calendar, *args.rules));
}

InvokeResult run_chronogram_find(const ChronogramFindArgs& args, const CommandCall& call) {
  ChronogramSearch search;
  search.calendar = args.calendar;
  search.max_words = static_cast<std::uint32_t>(args.max_words);
  search.year = args.year;
  if (!args.year) {
    search.from = args.from.value_or(search.from);
    search.to = args.to.value_or(search.to);
  }
  std::optional<CompiledRules> apart;
  const CompiledRules& rules = taking(args.rules, args.letters, apart);
  if (args.collection.empty()) return json_or_failure(chronogram_find(args.text, search, rules));
  Result<std::shared_ptr<const LoadedText>> text = call.context.texts.find(data_folder(call), args.collection);
  if (!text) return text.failure();
  const ParsedText& parsed = text.value()->parsed();
  Result<nlohmann::json> found = chronogram_find(parsed.body, search, rules);
  if (!found) return found.failure();
  // Each hit with the verse its line belongs to; a heading's line has none.
  for (nlohmann::json& hit : found.value().at("hits")) {
    const auto line = hit.at("line").get<std::size_t>();
    const std::optional<std::size_t> verse = parsed.verse_at_line(line);
    if (!verse) continue;
    // The hemistich: a couplet's line of two, or the part of a line holding both.
    const Verse& v = parsed.verses[*verse];
    const auto part = hit.at("part").get<std::size_t>();
    std::optional<std::size_t> hemistich;
    if (v.last_line > v.first_line) {
      hemistich = line - v.first_line + 1;
    } else if (part > 0 && parsed.parts_of(*verse) > 1) {
      hemistich = part;
    }
    hit["ref"] = reference_of(parsed, *verse);
    hit["at"] = place_of(parsed, *verse, hemistich);
  }
  found.value()["collection"] = text.value()->name();
  return json_answer(std::move(found).value());
}

InvokeResult run_chronogram_compose(const ChronogramComposeArgs& args, const CommandCall& call) {
  ComposeRequest request;
  request.year = args.year;
  request.words = static_cast<std::uint32_t>(args.words);
  request.must_include = args.must_include;
  request.offset = static_cast<std::uint32_t>(args.offset);
  request.limit = static_cast<std::uint32_t>(args.limit);
  request.common_only = args.list == ComposeList::common;
  std::optional<CompiledRules> apart;
  return json_or_failure(
      compose_chronograms_read_in(call.dictionary, taking(args.rules, args.letters, apart), request, args.calendar));
}

}  // namespace velmora
