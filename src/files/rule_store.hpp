// The user's own rule sets, one JSON file each in the data folder's "rules" folder.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "abjad/rule_set.hpp"
#include "support/result.hpp"

namespace velmora {

inline constexpr std::size_t SAVED_RULE_SETS_LIMIT = 200;

// Saved sets by name; a damaged or foreign file in the folder is passed over, never fatal.
std::vector<RuleSet> saved_rule_sets(const std::filesystem::path& data_folder);

// A saved set by its name or its stamp; anything else is an invalid_input failure naming it. (The default
// and the presets need no folder: see default_rules() and preset_rules().)
Result<RuleSet> find_saved_rule_set(const std::filesystem::path& data_folder, std::string_view name);

// Replaces a saved set of the same name. The file is named from a hash of the name, never the name
// itself, so no name can reach outside the folder.
Status save_rule_set(const std::filesystem::path& data_folder, const RuleSet& rules);
Status delete_rule_set(const std::filesystem::path& data_folder, std::string_view name);

}  // namespace velmora
