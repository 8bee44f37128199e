#include "app/chronogram_commands.hpp"

#include "app/command_body.hpp"
#include "chronogram/value.hpp"

namespace velmora {

namespace {

// The chosen rules taking only the letters asked for; compiled apart only when that is not all of them.
const CompiledRules& taking(const ChosenRules& rules, LetterSet letters, std::optional<CompiledRules>& apart) {
  if (letters == LetterSet::all) return *rules;
  return apart.emplace(rules->rules(), letters);
}

}  // namespace

InvokeResult run_chronogram_value(const ChronogramValueArgs& args, const CommandCall&) {
  return json_or_failure(chronogram_value(args.input, args.add, args.subtract, args.calendar, *args.rules));
}

InvokeResult run_chronogram_find(const ChronogramFindArgs& args, const CommandCall&) {
  ChronogramSearch search;
  search.calendar = args.calendar;
  search.max_words = static_cast<std::uint32_t>(args.max_words);
  search.year = args.year;
  if (!args.year) {
    search.from = args.from.value_or(search.from);
    search.to = args.to.value_or(search.to);
  }
  std::optional<CompiledRules> apart;
  return json_or_failure(chronogram_find(args.text, search, taking(args.rules, args.letters, apart)));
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
