#include "app/text_commands.hpp"

#include <fmt/format.h>

#include "app/command_body.hpp"
#include "reports/letter_breakdown.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

nlohmann::json entry_of(const LoadedText& text) {
  const ParsedText& parsed = text.parsed();
  nlohmann::json entry{{"name", text.name()},
                       {"kind", TEXT_KIND_KEYS[static_cast<std::size_t>(parsed.kind)]},
                       {"units", parsed.verses.size()},
                       {"size", text.size()},
                       {"shipped", false},
                       {"source", nullptr},
                       {"licence", nullptr}};
  if (parsed.kind == TextKind::poems) entry["poems"] = parsed.headings.size();
  return entry;
}

// One number, or a range of both ends, never both nor neither.
Result<ValueQuery> query_of(const TextSearchArgs& args) {
  ValueQuery query;
  if (args.value && (args.from || args.to))
    return failure(ErrorCode::invalid_input, "یا یک مقدار بده یا یک بازه، نه هر دو.");
  if (args.value) {
    query.from = query.to = static_cast<std::uint64_t>(*args.value);
  } else if (args.from && args.to) {
    if (*args.from > *args.to)
      return failure(ErrorCode::invalid_input, "آغاز بازه از پایان آن بزرگ‌تر است.");
    query.from = static_cast<std::uint64_t>(*args.from);
    query.to = static_cast<std::uint64_t>(*args.to);
  } else {
    return failure(
        ErrorCode::invalid_input,
        "مقداری که جست‌وجو شود، یا آغاز و پایان بازه‌ای را بده.");
  }
  query.unit = args.unit;
  query.max_words = static_cast<std::uint32_t>(args.max_words);
  query.offset = static_cast<std::size_t>(args.offset);
  query.limit = static_cast<std::size_t>(args.limit);
  return query;
}

}  // namespace

InvokeResult run_texts_list(const NoArgs&, const CommandCall& call) {
  const TextShelf shelf = call.context.texts.list(data_folder(call));
  nlohmann::json list = nlohmann::json::array();
  for (const auto& text : shelf.texts) list.push_back(entry_of(*text));
  // Listed so it can be deleted rather than vanish.
  for (const DamagedText& damaged : shelf.damaged)
    list.push_back({{"damaged", true}, {"file", damaged.file}, {"problem", damaged.problem}});
  return json_answer(std::move(list));
}

InvokeResult run_text_add(const TextAddArgs& args, const CommandCall& call) {
  Result<std::shared_ptr<const LoadedText>> added = call.context.texts.add(data_folder(call), args.name, args.content);
  if (!added) return added.failure();
  return json_answer(entry_of(*added.value()));
}

InvokeResult run_text_delete(const TextNameArgs& args, const CommandCall& call) {
  if (Status removed = call.context.texts.remove(data_folder(call), args.name); !removed) return removed.failure();
  return text_answer(text_name(args.name));
}

InvokeResult run_text_search(const TextSearchArgs& args, const CommandCall& call) {
  const Result<ValueQuery> query = query_of(args);
  if (!query) return query.failure();
  Result<std::shared_ptr<const LoadedText>> text = call.context.texts.find(data_folder(call), args.collection);
  if (!text) return text.failure();
  std::optional<CompiledRules> apart;
  const CompiledRules& rules = taking(args.rules, args.letters, apart);
  const ParsedText& parsed = text.value()->parsed();
  const ValueHits hits = find_values(parsed, *text.value()->values(rules), query.value());
  nlohmann::json listed = nlohmann::json::array();
  for (const ValueHit& hit : hits.page) listed.push_back(hit_json(parsed, hit));
  return json_answer({{"collection", text.value()->name()},
                      {"kind", TEXT_KIND_KEYS[static_cast<std::size_t>(parsed.kind)]},
                      {"stamp", rules.rules().stamp()},
                      {"letters", LETTER_SET_KEYS[static_cast<std::size_t>(rules.letters())]},
                      {"unit", SEARCH_UNIT_KEYS[static_cast<std::size_t>(args.unit)]},
                      {"maxWords", args.max_words},
                      {"from", query.value().from},
                      {"to", query.value().to},
                      {"total", hits.total},
                      {"offset", args.offset},
                      {"hits", std::move(listed)}});
}

InvokeResult run_text_value(const TextValueArgs& args, const CommandCall& call) {
  Result<std::shared_ptr<const LoadedText>> text = call.context.texts.find(data_folder(call), args.collection);
  if (!text) return text.failure();
  const ParsedText& parsed = text.value()->parsed();
  const std::optional<std::size_t> verse = find_reference(parsed, args.ref);
  if (!verse)
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "«{}» نشانی هیچ {} از متن «{}» نیست.", trim_view(args.ref),
            parsed.kind == TextKind::lines ? "سطری" : (parsed.kind == TextKind::quran ? "آیه‌ای" : "بیتی"),
            text.value()->name()));
  std::optional<CompiledRules> apart;
  const CompiledRules& rules = taking(args.rules, args.letters, apart);
  const std::string_view written = parsed.verse_text(*verse);
  nlohmann::json breakdown = letter_breakdown(written, rules);
  // The exact total, past what a search can ask for too.
  const nlohmann::json value = breakdown.at("rules").at("total");
  return json_answer({{"collection", text.value()->name()},
                      {"ref", reference_of(parsed, *verse)},
                      {"at", place_of(parsed, *verse)},
                      {"text", written},
                      {"value", value},
                      {"stamp", rules.rules().stamp()},
                      {"letters", LETTER_SET_KEYS[static_cast<std::size_t>(rules.letters())]},
                      {"breakdown", std::move(breakdown)}});
}

}  // namespace velmora
