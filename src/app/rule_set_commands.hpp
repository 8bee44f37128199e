// The commands that list, save, export and delete counting rule sets: their arguments and bodies.
#pragma once

#include <cstddef>
#include <string>

#include "app/command_table.hpp"

namespace velmora {

// Presets first, then the saved sets by name, each with its full form for the panel and for export, then
// the damaged files.
InvokeResult run_rule_sets(const NoArgs&, const CommandCall& call);

struct RuleSetSaveArgs {
  std::string content;
  std::string replaces;  // the stamp of the saved set the caller started from; empty: no check
};
inline constexpr std::size_t RULE_SET_FILE_BOUND = 64 * 1024;
inline constexpr auto RULE_SET_SAVE = params(arg<&RuleSetSaveArgs::content>("content", RULE_SET_FILE_BOUND),
                                             optional_arg<&RuleSetSaveArgs::replaces>("replaces", 1024));

// Saving and importing are one step: the text is checked whole, and only a sound set is written. With
// `replaces`, an editor's save is refused (conflict) unless the set saved under that name is still the
// version it started from, so an edit made meanwhile elsewhere (another tab, a script) is never lost silently.
InvokeResult run_rule_set_save(const RuleSetSaveArgs& args, const CommandCall& call);

struct RuleSetNameArgs {
  std::string name;
};
inline constexpr auto RULE_SET_NAME = params(arg<&RuleSetNameArgs::name>("name"));

struct RuleSetExportArgs {
  ChosenRules rules;
  std::string filename;
};
inline constexpr auto RULE_SET_EXPORT =
    params(rules<&RuleSetExportArgs::rules>("name"), arg<&RuleSetExportArgs::filename>("filename"));
// The same JSON form an import reads, as a .json file in the exports folder; answers its path.
InvokeResult run_rule_set_export(const RuleSetExportArgs& args, const CommandCall& call);
InvokeResult run_rule_set_delete(const RuleSetNameArgs& args, const CommandCall& call);

}  // namespace velmora
