// Saved rule sets: read, found by name, written through a temporary file, removed.
#include "files/rule_store.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "abjad/rule_set_json.hpp"
#include "files/file_io.hpp"
#include "support/utf8.hpp"

namespace fs = std::filesystem;

namespace velmora {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

fs::path rules_folder(const fs::path& data_folder) { return data_folder / "rules"; }

fs::path file_of(const fs::path& data_folder, std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : name) hash = (hash ^ b) * 1099511628211ull;
  char file[24];
  std::snprintf(file, sizeof file, "%016llx.json", static_cast<unsigned long long>(hash));
  return rules_folder(data_folder) / file;
}

std::optional<RuleSet> read_saved(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxFileBytes || ec) return std::nullopt;
  const auto text = read_whole_file(file);
  if (!text) return std::nullopt;
  const auto json = nlohmann::json::parse(text.value(), nullptr, false);
  auto rules = rule_set_from_json(json);
  if (!rules) return std::nullopt;
  return std::move(rules).value();
}

}  // namespace

std::vector<RuleSet> saved_rule_sets(const fs::path& data_folder) {
  std::vector<RuleSet> sets;
  std::error_code ec;
  for (fs::directory_iterator it(rules_folder(data_folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    auto rules = read_saved(it->path());
    // A file copied in by hand under another name still counts only under its own name's file.
    if (rules && file_of(data_folder, rules->name) == it->path()) sets.push_back(std::move(*rules));
    if (sets.size() == SAVED_RULE_SETS_LIMIT) break;
  }
  std::sort(sets.begin(), sets.end(), [](const RuleSet& a, const RuleSet& b) { return a.name < b.name; });
  return sets;
}

Result<RuleSet> find_saved_rule_set(const fs::path& data_folder, std::string_view wanted) {
  if (auto saved = read_saved(file_of(data_folder, wanted)); saved && saved->name == wanted) return std::move(*saved);
  for (RuleSet& rules : saved_rule_sets(data_folder))
    if (rules.stamp() == wanted) return std::move(rules);
  return failure(ErrorCode::invalid_input, fmt::format("قواعد شمارشی به نام «{}» نیست", wanted));
}

Status save_rule_set(const fs::path& data_folder, const RuleSet& rules) {
  std::error_code ec;
  fs::create_directories(rules_folder(data_folder), ec);
  const fs::path file = file_of(data_folder, rules.name);
  if (!fs::exists(file, ec) && saved_rule_sets(data_folder).size() >= SAVED_RULE_SETS_LIMIT)
    return failure(
        ErrorCode::too_large,
        "بیش از ۲۰۰ مجموعه قواعد نمی‌توان نگه داشت؛ یکی را پاک کنید");
  RuleSet stored = rules;
  stored.preset.clear();
  return write_file_replacing(file, rule_set_to_json(stored).dump(1, ' ', false));
}

std::optional<SavedVersion> saved_rule_set_version(const fs::path& data_folder, std::string_view name) {
  struct stat info {};
  if (::stat(file_of(data_folder, name).c_str(), &info) != 0) return std::nullopt;
  return SavedVersion{static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

Status delete_rule_set(const fs::path& data_folder, std::string_view typed) {
  const std::string name = rule_set_name(typed);
  const fs::path file = file_of(data_folder, name);
  std::error_code ec;
  if (!fs::remove(file, ec)) {
    if (ec) return failure(ErrorCode::io, file_error_text(ec.value()));
    return failure(ErrorCode::invalid_input, fmt::format("قواعد شمارشی به نام «{}» نیست", name));
  }
  return Done{};
}

}  // namespace velmora
