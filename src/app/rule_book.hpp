// The counting rules a call names, resolved once at the boundary into a compiled set, and the compiled
// sets kept by content so a set is compiled once however often it is named.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "abjad/rule_set.hpp"
#include "files/rule_store.hpp"
#include "support/result.hpp"

namespace velmora {

// What a body receives for a `rules` argument.
struct ChosenRules {
  std::shared_ptr<const CompiledRules> compiled;  // never null: the default when the call named none
  bool named = false;                             // the call named a set (the default's included)

  const CompiledRules& operator*() const { return *compiled; }
  const CompiledRules* operator->() const { return compiled.get(); }
  // For the answers that stay as they always were unless the caller asks for rules.
  const CompiledRules* if_named() const { return named ? compiled.get() : nullptr; }
};

class RuleBook {
 public:
  // `name` as the caller wrote it: empty for the default, a preset's key, title or stamp, or a saved set's
  // name or stamp. Trimmed and put in NFC here, once. The data folder is asked for only for a saved set.
  Result<ChosenRules> choose(std::string_view name, const std::function<std::filesystem::path()>& data_folder);
  // After a set is saved or deleted: what was read of the folder is read again.
  void forget_saved();

 private:
  struct SavedFile {
    SavedVersion version;
    std::shared_ptr<const CompiledRules> compiled;
  };
  // A saved set compiled once for its content and name.
  std::shared_ptr<const CompiledRules> compiled(const RuleSet& rules);
  Result<std::shared_ptr<const CompiledRules>> saved(const std::filesystem::path& data_folder, const std::string& name);

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const CompiledRules>> by_content_;
  std::map<std::string, SavedFile> by_name_;
};

}  // namespace velmora
