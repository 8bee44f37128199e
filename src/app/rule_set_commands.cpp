#include "app/rule_set_commands.hpp"

#include <fmt/format.h>

#include "abjad/rule_set_json.hpp"
#include "app/command_body.hpp"
#include "app/untrusted_json.hpp"
#include "files/rule_store.hpp"
#include "files/save_text.hpp"

namespace velmora {

InvokeResult run_rule_sets(const NoArgs&, const CommandCall& call) {
  nlohmann::json sets = nlohmann::json::array();
  for (const Preset& preset : PRESETS) {
    nlohmann::json entry = rule_set_to_json(rules_of(preset));
    entry["preset"] = preset.key;
    sets.push_back(std::move(entry));
  }
  const SavedRuleSets saved = saved_rule_sets(data_folder(call));
  for (const RuleSet& rules : saved.sets) sets.push_back(rule_set_to_json(rules));
  // A damaged file is listed as such, with what is wrong, so it can be deleted rather than vanish.
  for (const DamagedRuleSet& damaged : saved.damaged)
    sets.push_back({{"damaged", true}, {"file", damaged.file}, {"problem", damaged.problem}});
  return json_answer(std::move(sets));
}

namespace {

// Whether the set saved under `name` is still the one stamped `stamp`; a set deleted or damaged since is not.
bool still_saved_as(const std::filesystem::path& data_folder, const std::string& name, std::string_view stamp) {
  const Result<RuleSet> saved = find_saved_rule_set(data_folder, name);
  return saved && saved.value().name == name && saved.value().stamp() == stamp;
}

}  // namespace

InvokeResult run_rule_set_save(const RuleSetSaveArgs& args, const CommandCall& call) {
  const Result<nlohmann::json> parsed = parse_untrusted_json(args.content);
  if (!parsed) return parsed.failure();
  if (parsed.value().is_discarded())
    return failure(ErrorCode::invalid_input, "پرونده قواعد شمارش پذیرفته نشد: متن آن JSON درستی نیست");
  Result<RuleSet> rules = rule_set_from_json(parsed.value());
  if (!rules) return rules.failure();
  const std::string replaces = rule_set_name(args.replaces);
  if (!replaces.empty() && !still_saved_as(data_folder(call), rules.value().name, replaces))
    return failure(ErrorCode::conflict,
                   fmt::format("مجموعه «{}» پس از آن\u200cکه ویرایشش را آغاز کردی جای دیگری تغییر کرده یا پاک شده است",
                               rules.value().name));
  const Status saved = save_rule_set(data_folder(call), rules.value());
  call.context.rule_book.forget_saved();
  if (!saved) return saved.failure();
  return json_answer(rule_set_to_json(rules.value()));
}

InvokeResult run_rule_set_export(const RuleSetExportArgs& args, const CommandCall& call) {
  return text_or_failure(
      save_json(call.context.paths, args.filename, rule_set_to_json(args.rules->rules()).dump(1, ' ', false)));
}

InvokeResult run_rule_set_delete(const RuleSetNameArgs& args, const CommandCall& call) {
  const Status removed = delete_rule_set(data_folder(call), args.name);
  call.context.rule_book.forget_saved();
  if (!removed) return removed.failure();
  return text_answer(args.name);
}

}  // namespace velmora
