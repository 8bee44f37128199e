// The texts a search reads, each parsed once for its file's version and kept, with its words' values under
// the rule set last used on it, so a search neither reads nor parses the file again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "abjad/rule_set.hpp"
#include "files/text_store.hpp"
#include "support/result.hpp"
#include "texts/parsed_text.hpp"
#include "texts/value_search.hpp"

namespace velmora {

class LoadedText {
 public:
  LoadedText(std::string name, std::size_t size, ParsedText parsed)
      : name_(std::move(name)), size_(size), parsed_(std::move(parsed)) {}

  const std::string& name() const { return name_; }
  std::size_t size() const { return size_; }  // bytes of the text as added
  const ParsedText& parsed() const { return parsed_; }
  // Summed once per rule set's content and letters; only the last set's are kept, which bounds a text's
  // memory to its body, its words and one set of sums.
  std::shared_ptr<const WordValues> values(const CompiledRules& rules) const;

 private:
  std::string name_;
  std::size_t size_;
  ParsedText parsed_;
  mutable std::mutex mutex_;
  mutable std::string values_key_;
  mutable std::shared_ptr<const WordValues> values_;
};

struct DamagedText {
  std::string file;
  std::string problem;
};
struct TextShelf {
  std::vector<std::shared_ptr<const LoadedText>> texts;  // by name
  std::vector<DamagedText> damaged;                      // by file name
};

class TextLibrary {
 public:
  // Every text of the folder; a damaged file is listed apart, never fatal.
  TextShelf list(const std::filesystem::path& data_folder);
  // By name, trimmed and in NFC; an unknown name is invalid_input.
  Result<std::shared_ptr<const LoadedText>> find(const std::filesystem::path& data_folder, std::string_view typed);
  // Parsed before it is written: a text without a word is never saved.
  Result<std::shared_ptr<const LoadedText>> add(const std::filesystem::path& data_folder, std::string_view typed,
                                                std::string_view content);
  Status remove(const std::filesystem::path& data_folder, std::string_view typed);

 private:
  struct Kept {
    SavedVersion version;
    std::shared_ptr<const LoadedText> text;
  };
  Result<std::shared_ptr<const LoadedText>> loaded(const std::filesystem::path& data_folder, const TextFile& file);

  std::mutex mutex_;
  std::map<std::string, Kept> by_file_;
};

}  // namespace velmora
