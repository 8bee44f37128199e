#include "files/text_store.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "abjad/rule_set.hpp"

namespace fs = std::filesystem;

namespace velmora {

namespace {

// The first line of every file: this, a tab and the text's name.
constexpr std::string_view HEADER = "velmora-text 1\t";
constexpr std::size_t NAME_BOUND = 1024;

fs::path texts_folder(const fs::path& data_folder) { return data_folder / "texts"; }

// Sixteen hexadecimal digits and ".txt".
bool is_text_file_name(std::string_view name) {
  return name.size() == 20 && name.ends_with(".txt") && name.find_first_not_of("0123456789abcdef") == 16;
}

}  // namespace

std::string unknown_text_error(std::string_view name) { return fmt::format("متنی به نام «{}» نیست", name); }

std::string text_name(std::string_view typed) { return rule_set_name(typed); }

fs::path text_file_of(const fs::path& data_folder, std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : name) hash = (hash ^ b) * 1099511628211ull;
  char file[24];
  std::snprintf(file, sizeof file, "%016llx.txt", static_cast<unsigned long long>(hash));
  return texts_folder(data_folder) / file;
}

std::vector<TextFile> text_files(const fs::path& data_folder) {
  std::vector<TextFile> files;
  std::error_code ec;
  for (fs::directory_iterator it(texts_folder(data_folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (!is_text_file_name(file)) continue;
    const std::optional<SavedVersion> version = file_version(it->path());
    if (version) files.push_back({std::move(file), it->path(), *version});
  }
  std::sort(files.begin(), files.end(), [](const TextFile& a, const TextFile& b) { return a.file < b.file; });
  return files;
}

Result<SavedText> read_saved_text(const fs::path& data_folder, const TextFile& file) {
  // The header, the longest name and its line feed, then the text.
  if (file.version.size > HEADER.size() + NAME_BOUND + 1 + TEXT_BOUND)
    return failure(ErrorCode::invalid_input, "پرونده متن از ۵۰ مگابایت بزرگ‌تر است");
  Result<std::string> bytes = read_whole_file(file.path);
  if (!bytes) return bytes.failure();
  std::string& all = bytes.value();
  const std::size_t line_end = all.find('\n');
  if (!all.starts_with(HEADER) || line_end == std::string::npos)
    return failure(ErrorCode::invalid_input, "پرونده متنِ این برنامه نیست");
  SavedText saved{all.substr(HEADER.size(), line_end - HEADER.size()), {}};
  if (text_file_of(data_folder, saved.name) != file.path)
    return failure(ErrorCode::invalid_input,
                   "نام درون پرونده با نام پرونده نمی‌خواند");
  all.erase(0, line_end + 1);
  saved.content = std::move(all);
  return saved;
}

Status add_saved_text(const fs::path& data_folder, std::string_view typed, std::string_view content) {
  const std::string name = text_name(typed);
  if (name.empty() || name.find('\n') != std::string::npos || name.size() > NAME_BOUND)
    return failure(ErrorCode::invalid_input, "نام متن باید یک سطر ناتهی باشد");
  // Such a name is how a damaged file is deleted: a text of that name could not be.
  if (is_text_file_name(name))
    return failure(
        ErrorCode::invalid_input,
        "این نام، نام پرونده‌ای از پوشه متن‌هاست؛ نام دیگری برگزین");
  std::error_code ec;
  fs::create_directories(texts_folder(data_folder), ec);
  if (ec) return failure(ErrorCode::io, file_error_text(ec.value()));
  const fs::path destination = text_file_of(data_folder, name);
  const std::string taken = fmt::format("متنی به نام «{}» هست؛ نام دیگری برگزین یا آن را نخست پاک کن", name);
  if (fs::exists(destination, ec)) return failure(ErrorCode::invalid_input, taken);
  Result<TemporaryFile> temporary = TemporaryFile::create_in(texts_folder(data_folder));
  if (!temporary) return temporary.failure();
  TemporaryFile& file = temporary.value();
  for (const std::string_view piece : {HEADER, std::string_view(name), std::string_view("\n"), content})
    if (Status written = file.write(piece); !written) return written;
  if (Status finished = file.finish(); !finished) return finished;
  Result<bool> moved = file.move_to_new(destination);
  if (!moved) return moved.failure();
  if (!moved.value()) return failure(ErrorCode::invalid_input, taken);
  return Done{};
}

Status delete_saved_text(const fs::path& data_folder, std::string_view typed) {
  const std::string name = text_name(typed);
  // A damaged file is named by its own file name, which no text's name reaches through the hash.
  const fs::path file = is_text_file_name(name) ? texts_folder(data_folder) / name : text_file_of(data_folder, name);
  return remove_saved_file(file, unknown_text_error(name));
}

}  // namespace velmora
