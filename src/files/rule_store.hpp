// The user's own rule sets, one JSON file each in the data folder's "rules" folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abjad/rule_set.hpp"
#include "files/file_io.hpp"
#include "support/result.hpp"

namespace velmora {

inline constexpr std::size_t SAVED_RULE_SETS_LIMIT = 200;

// A file of the folder that holds no sound set: its file name (by which it may be deleted) and what is wrong.
struct DamagedRuleSet {
  std::string file;
  std::string problem;
};
struct SavedRuleSets {
  std::vector<RuleSet> sets;  // by name
  std::vector<DamagedRuleSet> damaged;
};

// The folder's sets, and its damaged files listed apart, never fatal; a file of another name is passed over.
SavedRuleSets saved_rule_sets(const std::filesystem::path& data_folder);

// A saved set by its name or its stamp, both as rule_set_name() keeps them; anything else is an
// invalid_input failure naming it. (The default and the presets need no folder: see preset_rules().)
Result<RuleSet> find_saved_rule_set(const std::filesystem::path& data_folder, std::string_view name);

// The file a saved set of this name is kept in, as it is now (see file_version). None when there is no such file.
std::optional<SavedVersion> saved_rule_set_version(const std::filesystem::path& data_folder, std::string_view name);

// Replaces a saved set of the same name. The file is named from a hash of the name, never the name
// itself, so no name can reach outside the folder. Names are taken through rule_set_name().
Status save_rule_set(const std::filesystem::path& data_folder, const RuleSet& rules);
// By a set's name, or by a damaged file's own file name.
Status delete_rule_set(const std::filesystem::path& data_folder, std::string_view name);

}  // namespace velmora
