// The user's own texts to search, one file each in the data folder's "texts" folder: a first line naming the
// text, then the text as UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.hpp"
#include "support/result.hpp"

namespace velmora {

// A whole divan or a Quran with its marks fits many times over.
inline constexpr std::size_t TEXT_BOUND = std::size_t{50} << 20;

// One of the folder's files, as it is now.
struct TextFile {
  std::string file;  // its own name, by which a damaged one may be deleted
  std::filesystem::path path;
  SavedVersion version;
};
// The folder's files of our own naming, by file name; others are passed over.
std::vector<TextFile> text_files(const std::filesystem::path& data_folder);

// The file a text of this name (as text_name keeps it) is kept in: named from a hash of the name, never the
// name itself, so no name reaches outside the folder.
std::filesystem::path text_file_of(const std::filesystem::path& data_folder, std::string_view name);

struct SavedText {
  std::string name;
  std::string content;
};
// A saved text, or why the file holds none (invalid_input): not ours, over the bound, or named otherwise
// than its file.
Result<SavedText> read_saved_text(const std::filesystem::path& data_folder, const TextFile& file);

// The refusal of a name that no text has.
std::string unknown_text_error(std::string_view name);

// A text's name as it is kept and looked up: trimmed and in NFC, as rule sets' names are.
std::string text_name(std::string_view typed);

// Written whole under a temporary name and moved to its own only while that is free: a name already taken
// is refused (invalid_input), and a failed write leaves nothing behind.
Status add_saved_text(const std::filesystem::path& data_folder, std::string_view name, std::string_view content);
// By a text's name, or by a damaged file's own file name.
Status delete_saved_text(const std::filesystem::path& data_folder, std::string_view typed);

}  // namespace velmora
