// Saved rule sets: read, found by name, written through a temporary file, removed.
#include "files/rule_store.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "abjad/rule_set_json.hpp"
#include "files/file_io.hpp"
#include "support/utf8.hpp"

namespace fs = std::filesystem;

namespace velmora {

namespace {

// Keeps each rule set in a JSON file whose name is computed from the set's name, so lookup and
// deletion by name go straight to one file, while listing and lookup by stamp scan the folder.
// Reading turns a missing, oversized or unusable file into no value, so one bad file does not stop
// the scan.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

fs::path rules_folder(const fs::path& data_folder) { return data_folder / "rules"; }

// 64-bit FNV-1a over the bytes of the name. saved_rule_sets accepts a file only when this gives
// its path again, so a change here would hide sets already saved. The 16 hex digits, ".json" and
// the final null take 22 of the 24 bytes.
fs::path file_of(const fs::path& data_folder, std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : name) hash = (hash ^ b) * 1099511628211ull;
  char file[24];
  std::snprintf(file, sizeof file, "%016llx.json", static_cast<unsigned long long>(hash));
  return rules_folder(data_folder) / file;
}

// Whether a file in the folder is one of ours: sixteen hexadecimal digits and ".json".
bool is_saved_file_name(std::string_view name) {
  return name.size() == 21 && name.ends_with(".json") && name.find_first_not_of("0123456789abcdef") == 16;
}

// A saved set, or why the file holds none.
Result<RuleSet> read_saved(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || ec) return failure(ErrorCode::invalid_input, "پرونده قواعد شمارش نیست");
  if (fs::file_size(file, ec) > kMaxFileBytes || ec)
    return failure(ErrorCode::invalid_input, "پرونده قواعد شمارش بیش از ۶۴ کیلوبایت است");
  const auto text = read_whole_file(file);
  if (!text) return text.failure();
  const auto json = nlohmann::json::parse(text.value(), nullptr, false);
  if (json.is_discarded()) return failure(ErrorCode::invalid_input, "پرونده قواعد شمارش JSON درستی نیست");
  return rule_set_from_json(json);
}

}  // namespace

SavedRuleSets saved_rule_sets(const fs::path& data_folder) {
  SavedRuleSets saved;
  std::error_code ec;
  for (fs::directory_iterator it(rules_folder(data_folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // Only our own files: one copied in by hand under another name is passed over.
    if (!is_saved_file_name(file)) continue;
    Result<RuleSet> rules = read_saved(it->path());
    if (!rules) {
      saved.damaged.push_back({file, rules.error()});
    } else if (file_of(data_folder, rules.value().name) == it->path()) {
      saved.sets.push_back(std::move(rules).value());
    } else {
      saved.damaged.push_back({file, "نام درون پرونده با نام پرونده نمی‌خواند"});
    }
    if (saved.sets.size() + saved.damaged.size() == SAVED_RULE_SETS_LIMIT) break;
  }
  std::sort(saved.sets.begin(), saved.sets.end(), [](const RuleSet& a, const RuleSet& b) { return a.name < b.name; });
  std::sort(saved.damaged.begin(), saved.damaged.end(),
            [](const DamagedRuleSet& a, const DamagedRuleSet& b) { return a.file < b.file; });
  return saved;
}

Result<RuleSet> find_saved_rule_set(const fs::path& data_folder, std::string_view wanted) {
  const fs::path file = file_of(data_folder, wanted);
  std::error_code ec;
  if (fs::exists(file, ec)) {
    Result<RuleSet> saved = read_saved(file);
    if (saved && saved.value().name == wanted) return saved;
    // Found but unreadable: said as it is, never as a set that does not exist.
    if (!saved)
      return failure(
          ErrorCode::invalid_input,
          fmt::format(
              "مجموعه قواعد «{}» خراب است ({})؛ در زبانه قواعد شمارش می‌توانی پاکش کنی",
              wanted, saved.error()));
  }
  for (RuleSet& rules : saved_rule_sets(data_folder).sets)
    if (rules.stamp() == wanted) return std::move(rules);
  return failure(ErrorCode::invalid_input, fmt::format("قواعد شمارشی به نام «{}» نیست", wanted));
}

Status save_rule_set(const fs::path& data_folder, const RuleSet& rules) {
  std::error_code ec;
  fs::create_directories(rules_folder(data_folder), ec);
  const fs::path file = file_of(data_folder, rules.name);
  if (!fs::exists(file, ec) && saved_rule_sets(data_folder).sets.size() >= SAVED_RULE_SETS_LIMIT)
    return failure(
        ErrorCode::too_large,
        "بیش از ۲۰۰ مجموعه قواعد نمی‌توان نگه داشت؛ یکی را پاک کنید");
  RuleSet stored = rules;
  stored.preset.clear();
  return write_file_replacing(file, rule_set_to_json(stored).dump(1, ' ', false));
}

std::optional<SavedVersion> saved_rule_set_version(const fs::path& data_folder, std::string_view name) {
  return file_version(file_of(data_folder, name));
}

Status delete_rule_set(const fs::path& data_folder, std::string_view typed) {
  const std::string name = rule_set_name(typed);
  // A damaged file is named by its own file name, which no set's name can be.
  const fs::path file = is_saved_file_name(name) ? rules_folder(data_folder) / name : file_of(data_folder, name);
  return remove_saved_file(file, fmt::format("قواعد شمارشی به نام «{}» نیست", name));
}

}  // namespace velmora
