// Building the word store from its files, and the read-only queries on it.
#include "dictionary/shared_dictionary.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <unordered_set>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 20;
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

std::size_t hash_text(std::string_view text) { return std::hash<std::string_view>{}(text); }

// A line of a text file is used only when it is well-formed UTF-8 as a whole.
std::string normalized_utf8(std::string_view text) { return to_utf8(normalize_text(text)); }

// Calls `line` for every line of `text`, without its line feed and without a CR before it.
template <typename LineFn>
void for_each_line(std::string_view text, LineFn&& line) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    line(piece);
    start = end + 1;
  }
}

// normalize_text decides each code point on its own (drop, keep or fold), so remembering its answer
// per code point gives exactly its result at a fraction of the cost over a few hundred thousand lines.
class LetterMemo {
 public:
  struct Answer {
    char32_t letter;      // the normalised letter, or one of the markers below
    std::uint32_t kabir;  // letter_value of that letter in kabir
  };
  static constexpr char32_t kDropped = 0xFFFFFFFE;
  static constexpr char32_t kSeveral = 0xFFFFFFFD;  // normalises to more than one letter: take the slow path

  LetterMemo() : bmp_(0x10000, Answer{kUnknown, 0}) {}

  Answer get(char32_t c) {
    if (c < bmp_.size()) {
      Answer& slot = bmp_[c];
      if (slot.letter == kUnknown) slot = compute(c);
      return slot;
    }
    return compute(c);
  }

 private:
  static constexpr char32_t kUnknown = 0xFFFFFFFF;

  static Answer compute(char32_t c) {
    const std::u32string out = normalize_text(std::u32string_view(&c, 1));
    if (out.empty()) return {kDropped, 0};
    if (out.size() > 1) return {kSeveral, 0};
    return {out[0], letter_value(out[0], AbjadSystem::kabir)};
  }

  std::vector<Answer> bmp_;
};

bool has_triple_run(std::u32string_view letters) {
  for (std::size_t i = 2; i < letters.size(); ++i) {
    if (letters[i] == letters[i - 1] && letters[i] == letters[i - 2]) return true;
  }
  return false;
}

std::size_t table_size_for(std::size_t max_entries) {
  std::size_t size = 16;
  while (size < max_entries * 2) size <<= 1;
  return size;
}

}  // namespace

// ---- queries ----------------------------------------------------------------------------------

Word WordIterator::operator*() const {
  const auto id = ids_ ? ids_[position_] : static_cast<std::uint32_t>(position_);
  return (*set_)[id];
}

Word WordSet::operator[](std::uint32_t id) const {
  const Entry& e = entries_[id];
  return Word{id, std::string_view(text_arena_.data() + e.text_offset, e.text_bytes),
              std::u32string_view(letter_arena_.data() + e.letters_offset, e.letter_count), e.kabir};
}

std::optional<std::uint32_t> WordSet::find(std::string_view word) const {
  if (slots_.empty() || word.size() > kMaxLetters * 4) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash_text(word) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t id = slots_[slot];
    if (id == kEmptySlot) return std::nullopt;
    const Entry& e = entries_[id];
    if (e.text_bytes == word.size() &&
        std::memcmp(text_arena_.data() + e.text_offset, word.data(), word.size()) == 0) {
      return id;
    }
  }
}

bool WordSet::contains(std::u32string_view letters) const {
  if (letters.size() > kMaxLetters) return false;
  char buffer[kMaxLetters * 4];
  std::int32_t length = 0;
  for (char32_t c : letters) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  }
  return find(std::string_view(buffer, static_cast<std::size_t>(length))).has_value();
}

WordList AbjadIndex::words_of(std::uint32_t value) const {
  const auto found = std::lower_bound(groups_.begin(), groups_.end(), value,
                                      [](const Group& g, std::uint32_t v) { return g.value < v; });
  if (found == groups_.end() || found->value != value) return {};
  return WordList(set_, std::span<const std::uint32_t>(ids_).subspan(found->begin, found->count));
}

ValueGroup AbjadIndex::group(std::size_t i) const {
  const Group& g = groups_[i];
  return ValueGroup{g.value, WordList(set_, std::span<const std::uint32_t>(ids_).subspan(g.begin, g.count))};
}

std::vector<ValueGroup> AbjadIndex::groups() const {
  std::vector<ValueGroup> out;
  out.reserve(groups_.size());
  for (std::size_t i = 0; i < groups_.size(); ++i) out.push_back(group(i));
  return out;
}

std::span<const std::string> RelatedWords::of(std::string_view word) const {
  const auto found = map_.find(word);
  if (found == map_.end()) return {};
  return found->second;
}

std::span<const SemanticRelation> SemanticMap::of(std::string_view word) const {
  const auto found = map_.find(word);
  if (found == map_.end()) return {};
  return found->second;
}

// ---- building ---------------------------------------------------------------------------------

class DictionaryBuilder {
 public:
  explicit DictionaryBuilder(Dictionary& dictionary) : dictionary_(dictionary) {}

  void add_words(std::string_view text) {
    WordSet& set = dictionary_.words;
    const std::size_t max_lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    set.slots_.assign(table_size_for(max_lines), kEmptySlot);
    // Capacity only: pages never written cost no memory.
    set.entries_.reserve(max_lines);
    set.letter_masks_.reserve(max_lines);
    set.text_arena_.reserve(text.size());
    set.letter_arena_.reserve(text.size());
    for_each_line(text, [&](std::string_view line) {
      Candidate& next = pending_[pending_count_ % kPipeline];
      if (!parse_line(line, next)) return;
      ++pending_count_;
      // The slot is usually far from the cache; fetch it now and insert a few words later.
      __builtin_prefetch(&set.slots_[next.hash & (set.slots_.size() - 1)]);
      if (pending_count_ >= kPipeline) insert(pending_[(pending_count_ - kPipeline) % kPipeline]);
    });
    for (std::size_t i = pending_count_ >= kPipeline ? pending_count_ - kPipeline + 1 : 0; i < pending_count_; ++i) {
      insert(pending_[i % kPipeline]);
    }
  }

  void build_index() {
    const WordSet& set = dictionary_.words;
    AbjadIndex& index = dictionary_.abjad_index;
    index.set_ = &set;
    std::uint32_t max_value = 0;
    for (const auto& e : set.entries_) max_value = std::max(max_value, e.kabir);
    // Counting sort by value keeps each value's words in order of first appearance.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(max_value) + 2, 0);
    for (const auto& e : set.entries_) {
      if (e.kabir != 0) ++start[e.kabir + 1];
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (std::size_t v = 1; v + 1 < start.size(); ++v) {
      const std::uint32_t count = start[v + 1] - start[v];
      if (count != 0) index.groups_.push_back({static_cast<std::uint32_t>(v), start[v], count});
    }
    index.ids_.resize(start.back());
    for (std::uint32_t id = 0; id < set.entries_.size(); ++id) {
      const std::uint32_t value = set.entries_[id].kabir;
      if (value != 0) index.ids_[start[value]++] = id;
    }
  }

  static void add_related(std::optional<std::string_view> json_text, RelatedWords& out) {
    if (!json_text) return;
    const auto document = nlohmann::ordered_json::parse(*json_text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) return;
    decltype(out.map_) map;
    for (const auto& [name, list] : document.items()) {
      if (!list.is_array()) return;  // any other shape: the whole file counts as absent
      std::vector<std::string> members;
      std::unordered_set<std::string> seen;
      for (const auto& element : list) {
        if (!element.is_string()) return;
        std::string member = normalized_utf8(element.get_ref<const std::string&>());
        if (seen.insert(member).second) members.push_back(std::move(member));
      }
      map.insert_or_assign(normalized_utf8(name), std::move(members));
    }
    out.map_ = std::move(map);
  }

  void add_semantic(std::string_view file) {
    auto& map = dictionary_.semantic.map_;
    for_each_line(file, [&](std::string_view line) {
      if (!is_valid_utf8(line)) return;
      std::string_view fields[3];
      std::size_t count = 0;
      std::size_t start = 0;
      while (count < 3) {
        const std::size_t tab = line.find('\t', start);
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
      if (count < 3) return;
      map[normalized_utf8(trim_view(fields[0]))].push_back(
          SemanticRelation{std::string(trim_view(fields[1])), normalized_utf8(trim_view(fields[2]))});
    });
  }

 private:
  // A word that passed the rules, waiting for its turn to be inserted.
  struct Candidate {
    char32_t letters[kMaxLetters];
    char text[kMaxLetters * 4];
    std::uint8_t letter_count;
    std::uint8_t text_bytes;
    std::uint32_t kabir;
    std::size_t hash;
  };
  static constexpr std::size_t kPipeline = 8;

  // Trims, normalises and applies the word rules; false when the line gives no word.
  bool parse_line(std::string_view line, Candidate& out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::int64_t length = static_cast<std::int64_t>(line.size());
    std::size_t count = 0;
    std::uint32_t kabir = 0;
    for (std::int64_t i = 0; i < length;) {
      UChar32 c = 0;
      U8_NEXT(bytes, i, length, c);
      if (c < 0) return false;  // not UTF-8: the line is skipped
      const LetterMemo::Answer answer = memo_.get(static_cast<char32_t>(c));
      if (answer.letter == LetterMemo::kDropped) continue;
      if (answer.letter == LetterMemo::kSeveral) return parse_line_slowly(line, out);
      // Letters are never removed again, so a 21st one already rejects the line.
      if (count == kMaxLetters) return false;
      out.letters[count++] = answer.letter;
      kabir += answer.kabir;
    }
    return finish(out, count, kabir);
  }

  bool parse_line_slowly(std::string_view line, Candidate& out) {
    if (!is_valid_utf8(line)) return false;
    const std::u32string letters = normalize_text(line);
    if (letters.size() > kMaxLetters) return false;
    std::copy(letters.begin(), letters.end(), out.letters);
    return finish(out, letters.size(), word_value(letters, AbjadSystem::kabir));
  }

  static bool finish(Candidate& out, std::size_t count, std::uint32_t kabir) {
    const std::u32string_view letters(out.letters, count);
    if (count < kMinLetters || has_triple_run(letters)) return false;
    std::int32_t length = 0;
    for (char32_t c : letters) U8_APPEND_UNSAFE(out.text, length, static_cast<UChar32>(c));
    out.letter_count = static_cast<std::uint8_t>(count);
    out.text_bytes = static_cast<std::uint8_t>(length);
    out.kabir = kabir;
    out.hash = hash_text(std::string_view(out.text, out.text_bytes));
    return true;
  }

  void insert(const Candidate& word) {
    const std::string_view text(word.text, word.text_bytes);
    WordSet& set = dictionary_.words;
    const std::size_t mask = set.slots_.size() - 1;
    std::size_t slot = word.hash & mask;
    for (;; slot = (slot + 1) & mask) {
      const std::uint32_t id = set.slots_[slot];
      if (id == kEmptySlot) break;
      const WordSet::Entry& e = set.entries_[id];
      if (e.text_bytes == text.size() && std::memcmp(set.text_arena_.data() + e.text_offset, text.data(), text.size()) == 0) {
        return;  // a duplicate keeps its first place
      }
    }
    set.slots_[slot] = static_cast<std::uint32_t>(set.entries_.size());
    set.entries_.push_back(WordSet::Entry{static_cast<std::uint32_t>(set.text_arena_.size()),
                                          static_cast<std::uint32_t>(set.letter_arena_.size()), word.kabir,
                                          word.text_bytes, word.letter_count});
    set.letter_masks_.push_back(letter_mask_of(std::u32string_view(word.letters, word.letter_count)));
    set.text_arena_.append(text);
    set.letter_arena_.append(word.letters, word.letter_count);
  }

  static std::uint32_t letter_mask_of(std::u32string_view letters) {
    std::uint32_t mask = 0;
    for (const char32_t c : letters) {
      const auto position = order_position(c, LetterOrder::abjad);
      mask |= position ? 1u << *position : WordSet::OTHER_LETTER_BIT;
    }
    return mask;
  }

  Dictionary& dictionary_;
  LetterMemo memo_;
  Candidate pending_[kPipeline];
  std::size_t pending_count_ = 0;
};

std::shared_ptr<const Dictionary> build_dictionary(const DictionarySources& sources) {
  auto dictionary = std::make_shared<Dictionary>();
  DictionaryBuilder builder(*dictionary);
  builder.add_words(sources.words_txt);
  builder.build_index();
  DictionaryBuilder::add_related(sources.synonyms_json, dictionary->synonyms);
  DictionaryBuilder::add_related(sources.antonyms_json, dictionary->antonyms);
  for (const FarsnetFile& file : sources.farsnet) builder.add_semantic(file.bytes);
  return dictionary;
}

// ---- loading from the data folder -------------------------------------------------------------

namespace {

constexpr std::string_view kSeedNames[] = {"words.txt", "synonyms.json", "antonyms.json"};

struct FileRead {
  std::string bytes;
  std::string error;  // the system's text; empty on success
};

// The whole file, or the system's error text. Only regular files are read, so a pipe or device
// under a data file's name can never block a load.
FileRead read_whole_file(const fs::path& path) {
  FileRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = std::system_category().message(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = std::system_category().message(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result.error = std::make_error_code(std::errc::is_a_directory).message();
  } else if (!S_ISREG(info.st_mode)) {
    result.error = "not a regular file";
  } else {
    // One read into a buffer of the file's size; a file that grows meanwhile is read to its end.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
      if (filled == result.bytes.size()) result.bytes.resize(filled + 65536);
      const ssize_t got = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result.error = std::system_category().message(errno);
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    result.bytes.resize(filled);
  }
  ::close(fd);
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

std::optional<std::string> read_optional(const fs::path& path) {
  FileRead read = read_whole_file(path);
  if (!read.error.empty()) return std::nullopt;
  return std::move(read.bytes);
}

bool has_entry(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: check, then rename.
  if (has_entry(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Copies through a temporary name, so an interrupted copy never leaves a half word list behind,
// and never replaces a file that appeared meanwhile.
void seed_one(const fs::path& data_folder, const fs::path& resource_dir, std::string_view name,
              std::vector<std::string>& report) {
  const fs::path target = data_folder / name;
  if (has_entry(target)) return;
  const fs::path source = resource_dir / "data" / name;
  std::error_code ec;
  if (!fs::exists(source, ec)) return;

  const fs::path temporary = data_folder / fmt::format("{}.seeding", name);
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec && !rename_without_replacing(temporary, target)) {
    if (errno == EEXIST) {
      fs::remove(temporary, ec);
      return;  // someone else put the file there first
    }
    ec = std::error_code(errno, std::system_category());
  }
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    report.push_back(fmt::format("copy {} failed: {}", name, ec.message()));
    return;
  }
  report.push_back(fmt::format("copied {}", name));
}

std::vector<FarsnetFile> read_farsnet(const fs::path& folder) {
  std::vector<FarsnetFile> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code status_ec;
    if (!it->is_regular_file(status_ec)) continue;
    if (auto bytes = read_optional(it->path())) {
      files.push_back(FarsnetFile{it->path().filename().string(), std::move(*bytes)});
    }
    if (ec) break;
  }
  // The folder's listing order differs between file systems; by name, every machine reads alike.
  std::sort(files.begin(), files.end(), [](const FarsnetFile& a, const FarsnetFile& b) { return a.name < b.name; });
  return files;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

DictionaryLoad load_dictionary_v2(const std::function<fs::path()>& data_dir, const fs::path& resource_dir) {
  try {
    const fs::path seed_folder = data_dir();
    std::vector<std::string> report;
    for (std::string_view name : kSeedNames) seed_one(seed_folder, resource_dir, name, report);
    for (const std::string& line : report) fmt::print(stderr, "[paths] {}\n", line);

    const fs::path folder = data_dir();
    fmt::print(stderr, "[dict-v2] data dir: {}\n", folder.string());
    const fs::path words_path = folder / "words.txt";
    std::error_code status_error;
    if (fs::status(words_path, status_error).type() == fs::file_type::not_found) {
      return {nullptr, Outcome::failure(fmt::format("words.txt پیدا نشد در:\n{}\n\nگزارش کپی:\n{}", folder.string(),
                                                    join_lines(report)))};
    }

    // An unreadable word list must not pass for an empty one: the loaded dictionary stays in use.
    FileRead words = read_whole_file(words_path);
    if (!words.error.empty()) {
      return {nullptr, Outcome::failure(fmt::format("فایل words.txt خوانده نشد:\n{}\n{}", words_path.string(), words.error))};
    }
    const std::optional<std::string> synonyms = read_optional(folder / "synonyms.json");
    const std::optional<std::string> antonyms = read_optional(folder / "antonyms.json");

    DictionarySources sources;
    sources.words_txt = words.bytes;
    if (synonyms) sources.synonyms_json = *synonyms;
    if (antonyms) sources.antonyms_json = *antonyms;
    sources.farsnet = read_farsnet(folder / "farsnet");

    std::shared_ptr<const Dictionary> dictionary = build_dictionary(sources);
    fmt::print(stderr, "[dict-v2] loaded {} words\n", dictionary->word_count());
    return {dictionary, Outcome::success(fmt::format("آماده ({} واژه)", dictionary->word_count()))};
  } catch (const std::exception& error) {
    return {nullptr, Outcome::failure(fmt::format("ساخت دیکشنری شکست خورد: {}", error.what()))};
  }
}

}  // namespace velmora
