#include "app/text_library.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace velmora {

std::shared_ptr<const WordValues> LoadedText::values(const CompiledRules& rules) const {
  std::string key = rules.rules().content();
  key.push_back(static_cast<char>('0' + static_cast<int>(rules.letters())));
  std::lock_guard lock(mutex_);
  if (values_ && values_key_ == key) return values_;
  values_.reset();  // before the next is made: the text keeps one set, never two
  values_ = std::make_shared<const WordValues>(parsed_, rules);
  values_key_ = std::move(key);
  return values_;
}

Result<std::shared_ptr<const LoadedText>> TextLibrary::loaded(const std::filesystem::path& data_folder,
                                                              const TextFile& file) {
  if (const auto kept = by_file_.find(file.file); kept != by_file_.end() && kept->second.version == file.version)
    return kept->second.text;
  by_file_.erase(file.file);
  Result<SavedText> saved = read_saved_text(data_folder, file);
  if (!saved) return saved.failure();
  const std::size_t size = saved.value().content.size();
  Result<ParsedText> parsed = parse_text(saved.value().content);
  if (!parsed) return parsed.failure();
  auto text = std::make_shared<const LoadedText>(std::move(saved.value().name), size, std::move(parsed).value());
  by_file_.insert_or_assign(file.file, Kept{file.version, text});
  return text;
}

TextShelf TextLibrary::list(const std::filesystem::path& data_folder) {
  TextShelf shelf;
  std::lock_guard lock(mutex_);
  const std::vector<TextFile> files = text_files(data_folder);
  // What was deleted meanwhile is let go.
  std::erase_if(by_file_, [&](const auto& kept) {
    return std::none_of(files.begin(), files.end(), [&](const TextFile& f) { return f.file == kept.first; });
  });
  for (const TextFile& file : files) {
    Result<std::shared_ptr<const LoadedText>> text = loaded(data_folder, file);
    if (text) {
      shelf.texts.push_back(std::move(text).value());
    } else {
      shelf.damaged.push_back({file.file, text.error()});
    }
  }
  std::sort(shelf.texts.begin(), shelf.texts.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
  return shelf;
}

Result<std::shared_ptr<const LoadedText>> TextLibrary::find(const std::filesystem::path& data_folder,
                                                            std::string_view typed) {
  const std::string name = text_name(typed);
  const std::filesystem::path path = text_file_of(data_folder, name);
  const std::optional<SavedVersion> version = file_version(path);
  if (!version) return failure(ErrorCode::invalid_input, unknown_text_error(name));
  std::lock_guard lock(mutex_);
  Result<std::shared_ptr<const LoadedText>> text = loaded(data_folder, {path.filename().string(), path, *version});
  if (!text) return failure(text.code(), fmt::format("متن «{}» خراب است ({})", name, text.error()));
  if (text.value()->name() != name) return failure(ErrorCode::invalid_input, unknown_text_error(name));
  return text;
}

Result<std::shared_ptr<const LoadedText>> TextLibrary::add(const std::filesystem::path& data_folder,
                                                           std::string_view typed, std::string_view content) {
  Result<ParsedText> parsed = parse_text(content);
  if (!parsed) return parsed.failure();
  const std::string name = text_name(typed);
  if (Status added = add_saved_text(data_folder, name, content); !added) return added.failure();
  const std::filesystem::path path = text_file_of(data_folder, name);
  const std::optional<SavedVersion> version = file_version(path);
  auto text = std::make_shared<const LoadedText>(name, content.size(), std::move(parsed).value());
  std::lock_guard lock(mutex_);
  if (version) by_file_.insert_or_assign(path.filename().string(), Kept{*version, text});
  return text;
}

Status TextLibrary::remove(const std::filesystem::path& data_folder, std::string_view typed) {
  Status removed = delete_saved_text(data_folder, typed);
  std::lock_guard lock(mutex_);
  // Named by the text's name or by a damaged file's own.
  by_file_.erase(text_file_of(data_folder, text_name(typed)).filename().string());
  by_file_.erase(text_name(typed));
  return removed;
}

}  // namespace velmora
