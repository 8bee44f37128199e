// Resolving a `rules` argument: the default, a preset, or a saved set read again only when its file changed.
#include "app/rule_book.hpp"

#include <fmt/format.h>

#include "files/rule_store.hpp"

namespace velmora {

namespace {

// Enough for every set a session names; past it the table starts again rather than grow without end.
constexpr std::size_t COMPILED_SETS_KEPT = 64;

// A preset's compiled set, which lives as long as the program: shared without an owner to count.
std::shared_ptr<const CompiledRules> preset_set(const Preset& preset) {
  return std::shared_ptr<const CompiledRules>(std::shared_ptr<const CompiledRules>(), &compiled_preset(preset));
}

}  // namespace

std::shared_ptr<const CompiledRules> RuleBook::compiled(const RuleSet& rules) {
  // Known by its content; the name goes with it because the stamp it answers with is its own.
  std::string key = rules.content();
  key.append(1, '\0').append(rules.name);
  if (const auto found = by_content_.find(key); found != by_content_.end()) return found->second;
  if (by_content_.size() >= COMPILED_SETS_KEPT) by_content_.clear();
  auto made = std::make_shared<const CompiledRules>(rules);
  by_content_.emplace(std::move(key), made);
  return made;
}

Result<std::shared_ptr<const CompiledRules>> RuleBook::saved(const std::filesystem::path& data_folder,
                                                             const std::string& name) {
  const std::optional<SavedVersion> version = saved_rule_set_version(data_folder, name);
  if (version) {
    if (const auto seen = by_name_.find(name); seen != by_name_.end() && seen->second.version == *version)
      return seen->second.compiled;
  }
  Result<RuleSet> rules = find_saved_rule_set(data_folder, name);
  if (!rules) return rules.failure();
  std::shared_ptr<const CompiledRules> made = compiled(rules.value());
  // Found by its name (not its stamp): the next call with this name needs only the file's version.
  if (version && rules.value().name == name) by_name_.insert_or_assign(name, SavedFile{*version, made});
  return made;
}

Result<ChosenRules> RuleBook::choose(std::string_view typed,
                                     const std::function<std::filesystem::path()>& data_folder) {
  const std::string name = rule_set_name(typed);
  // The presets are compiled once for the program (compiled_preset), never per call.
  if (name.empty()) return ChosenRules{preset_set(PRESETS[0]), false};
  if (const Preset* preset = find_preset(name)) return ChosenRules{preset_set(*preset), true};
  std::lock_guard lock(mutex_);
  Result<std::shared_ptr<const CompiledRules>> found = saved(data_folder(), name);
  if (!found) return found.failure();
  return ChosenRules{std::move(found).value(), true};
}

void RuleBook::forget_saved() {
  std::lock_guard lock(mutex_);
  by_name_.clear();
  by_content_.clear();
}

}  // namespace velmora
