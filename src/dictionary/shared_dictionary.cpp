// Building the word store from file contents, and the read-only queries on it.
#include "dictionary/shared_dictionary.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/huge_pages.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 20;
constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr std::string_view kZeroWidthNonJoinerUtf8 = "\u200c";

static_assert(kMaxLetters * *std::max_element(KABIR_VALUES.begin(), KABIR_VALUES.end()) <= 0xFFFF,
              "a word's kabir value must fit the 16 bits an entry keeps for it");
static_assert(kMaxLetters - 1 <= 32, "one joiner bit per gap between letters");

// A line of a text file is used only when it is well-formed UTF-8 as a whole.
std::string normalized_utf8(std::string_view text) { return to_utf8(normalize_text(text)); }

// Calls `line` for every non-empty line of `text`, without its line feed and without a CR before it.
// Empty lines can hold neither a word nor a relation, and a run of them is passed over byte by byte.
template <typename LineFn>
void for_each_line(std::string_view text, LineFn&& line) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == '\n') {
      ++start;
      continue;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    line(piece);
    start = end + 1;
  }
}

std::uint32_t letter_mask_bit(char32_t letter) {
  const auto position = order_position(letter, LetterOrder::abjad);
  return position ? 1u << *position : WordSet::OTHER_LETTER_BIT;
}

// normalize_text decides each code point on its own (drop, keep or fold), so remembering its answer
// per code point gives exactly its result at a fraction of the cost over a few hundred thousand lines.
class LetterMemo {
 public:
  struct Answer {
    char32_t letter;         // the normalised letter, or one of the markers below
    std::uint16_t kabir;     // letter_value of that letter in kabir
    std::uint32_t mask_bit;  // letter_mask_bit of that letter
  };
  static constexpr char32_t kDropped = 0xFFFFFFFE;
  static constexpr char32_t kSeveral = 0xFFFFFFFD;  // normalises to more than one letter: ask normalize_text

  LetterMemo() : bmp_(0x10000, Answer{kUnknown, 0, 0}) {}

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
    if (out.empty()) return {kDropped, 0, 0};
    if (out.size() > 1) return {kSeveral, 0, 0};
    return {out[0], static_cast<std::uint16_t>(letter_value(out[0], AbjadSystem::kabir)), letter_mask_bit(out[0])};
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

// The first sizing trusts the line count only this far (2^20 slots, room for the whole real list without
// rehashing); beyond it the table grows with the words accepted, so empty or repeated lines cost nothing.
constexpr std::size_t kPresizedWords = std::size_t{1} << 19;
constexpr std::size_t kPresizedBytes = std::size_t{1} << 24;

}  // namespace

// ---- queries ----------------------------------------------------------------------------------

std::string Word::display() const {
  std::string out;
  append_display(out);
  return out;
}

void Word::append_display(std::string& out) const {
  // The text between two joiners goes in whole: a character at a time was most of a word list's report
  // in the web edition's core, whose appends cost more than the native program's.
  std::int32_t offset = 0;
  std::int32_t written = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::uint32_t rest = joiners; rest != 0 && offset < length; rest >>= 1) {
    U8_FWD_1_UNSAFE(text.data(), offset);
    if ((rest & 1) == 0) continue;
    out.append(text.data() + written, static_cast<std::size_t>(offset - written));
    out.append(kZeroWidthNonJoinerUtf8);
    written = offset;
  }
  out.append(text.data() + written, text.size() - static_cast<std::size_t>(written));
}

std::vector<std::uint32_t> WordSet::count_by_length() const {
  std::array<std::uint32_t, kMaxLetters + 1> counts{};
  for (const Entry& e : entries_) ++counts[e.letter_count];
  std::size_t longest = counts.size();
  while (longest > 0 && counts[longest - 1] == 0) --longest;
  return {counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(longest)};
}

std::optional<std::uint32_t> WordSet::find(std::string_view word) const {
  if (slots_.size() == 0 || word.size() > kMaxLetters * 4) return std::nullopt;
  const std::uint64_t hash = SlotTable::hash(word);
  for (std::size_t slot = slots_.first_slot(hash);; slot = slots_.next_slot(slot)) {
    if (slots_.is_empty(slot)) return std::nullopt;
    if (!slots_.may_hold(slot, hash)) continue;
    const std::uint32_t id = slots_.id_at(slot);
    const Entry& e = entries_[id];
    if (e.text_bytes == word.size() && std::memcmp(text_arena_.data() + e.text_offset, word.data(), word.size()) == 0) {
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

// Letters the normaliser folds or drops but a counting rule may read on their own (ء ؤ ئ ة, shadda, the
// dagger alif): the words holding them keep the list's spelling beside the folded one.
bool read_apart_by_rules(char32_t c) {
  // One range test settles almost every letter the loader reads.
  return c >= 0x0621 && c <= 0x0670 &&
         (c == 0x0621 || c == 0x0624 || c == 0x0626 || c == 0x0629 || c == 0x0651 || c == 0x0670);
}

class DictionaryBuilder {
 public:
  // `total_bytes`: the expected size of words.txt, which may come in pieces.
  DictionaryBuilder(Dictionary& dictionary, std::size_t total_bytes)
      : dictionary_(dictionary), total_bytes_(total_bytes) {}

  // A piece of words.txt; a line may continue in the next piece.
  void add_words(std::string_view piece) {
    if (dictionary_.words.slots_.size() == 0) presize(piece);
    if (!partial_line_.empty()) {
      const std::size_t end = piece.find('\n');
      partial_line_.append(piece.substr(0, end));
      if (end == std::string_view::npos) return;
      add_line(partial_line_);
      partial_line_.clear();
      piece.remove_prefix(end + 1);
    }
    const std::size_t last_break = piece.rfind('\n');
    if (last_break == std::string_view::npos) {
      partial_line_.assign(piece);
      return;
    }
    for_each_line(piece.substr(0, last_break + 1), [&](std::string_view line) { add_line(line); });
    partial_line_.assign(piece.substr(last_break + 1));
  }

  // After the last piece: the final line without a line feed, and the words still in the pipeline.
  void finish_words() {
    if (dictionary_.words.slots_.size() == 0) presize({});
    if (!partial_line_.empty()) add_line(partial_line_);
    partial_line_.clear();
    insert_pending();
  }

  void build_index() {
    const WordSet& set = dictionary_.words;
    AbjadIndex& index = dictionary_.abjad_index;
    index.set_ = &set;
    std::uint32_t max_value = 0;
    for (const auto& e : set.entries_) max_value = std::max<std::uint32_t>(max_value, e.kabir);
    // Counting sort by value keeps each value's words in order of first appearance.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(max_value) + 2, 0);
    for (const auto& e : set.entries_) {
      if (e.kabir != 0) ++start[e.kabir + 1];
    }
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (std::size_t v = 1; v + 1 < start.size(); ++v) {
      const std::uint32_t count = start[v + 1] - start[v];
      if (count == 0) continue;
      if (index.groups_.empty() || count > index.groups_[index.largest_group_].count)
        index.largest_group_ = index.groups_.size();
      index.groups_.push_back({static_cast<std::uint32_t>(v), start[v], count});
    }
    index.ids_.resize(start.back());
    for (std::uint32_t id = 0; id < set.entries_.size(); ++id) {
      const std::uint32_t value = set.entries_[id].kabir;
      if (value != 0) index.ids_[start[value]++] = id;
    }
    for (const AbjadIndex::Group& group : index.groups_) {
      if (group.count == 1) index.lone_words_.push_back(index.ids_[group.begin]);
    }
  }

  void add_common(std::string_view lines) {
    CommonWords& common = dictionary_.common;
    common.marks_.assign(dictionary_.words.size(), false);
    for_each_line(lines, [&](std::string_view line) {
      if (!is_valid_utf8(line)) return;
      const std::optional<std::uint32_t> id = dictionary_.words.find(normalized_utf8(line));
      if (!id || common.marks_[*id]) return;
      common.marks_[*id] = true;
      ++common.count_;
    });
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
    std::uint16_t kabir;
    std::uint32_t joiners;
    std::uint32_t letter_mask;
    std::uint64_t hash;
    std::u32string spelling;  // set only for the few words whose spelling some counting rules read apart
  };
  static constexpr std::size_t kBatch = 16;

  // The first piece's lines, scaled to the whole list's size, estimate the words to come.
  void presize(std::string_view first_piece) {
    WordSet& set = dictionary_.words;
    const std::size_t total = std::max(total_bytes_, first_piece.size());
    const auto lines = static_cast<double>(std::count(first_piece.begin(), first_piece.end(), '\n') + 1);
    const double scale =
        first_piece.empty() ? 1.0 : static_cast<double>(total) / static_cast<double>(first_piece.size());
    const std::size_t words = static_cast<std::size_t>(std::min(lines * scale, static_cast<double>(kPresizedWords)));
    set.slots_ = SlotTable(table_size_for(words));
    set.entries_.reserve(words);
    set.letter_masks_.reserve(words);
    set.last_bytes_.reserve(words);
    set.text_arena_.reserve(std::min(total, kPresizedBytes));
    set.letter_arena_.reserve(std::min(total, kPresizedBytes));
    advise_huge_pages(set.slots_.data(), set.slots_.size() * sizeof(*set.slots_.data()));
    advise_huge_pages(set.entries_);
    advise_huge_pages(set.letter_masks_);
    advise_huge_pages(set.text_arena_);
    advise_huge_pages(set.letter_arena_);
  }

  void add_line(std::string_view line) {
    if (!parse_line(line, pending_[pending_count_])) return;
    if (++pending_count_ == kBatch) insert_pending();
  }

  // A batch's slots are usually far from the cache: they are fetched together, so the waits overlap, and
  // the words then go in in order.
  void insert_pending() {
    for (std::size_t k = 0; k < pending_count_; ++k) dictionary_.words.slots_.prefetch(pending_[k].hash);
    for (std::size_t k = 0; k < pending_count_; ++k) insert(pending_[k]);
    pending_count_ = 0;
  }

  // Keeps the table at most half full; ids keep their order, so enumeration is unchanged.
  void grow_table() {
    WordSet& set = dictionary_.words;
    set.slots_ = SlotTable(set.slots_.size() * 2);
    for (std::uint32_t id = 0; id < set.entries_.size(); ++id) {
      const WordSet::Entry& e = set.entries_[id];
      const std::uint64_t hash =
          SlotTable::hash(std::string_view(set.text_arena_.data() + e.text_offset, e.text_bytes));
      std::size_t slot = set.slots_.first_slot(hash);
      while (!set.slots_.is_empty(slot)) slot = set.slots_.next_slot(slot);
      set.slots_.put(slot, id, hash);
    }
  }

  // Trims, normalises and applies the word rules; false when the line gives no word.
  bool parse_line(std::string_view line, Candidate& out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::int64_t length = static_cast<std::int64_t>(line.size());
    std::size_t count = 0;
    std::uint32_t kabir = 0;
    std::uint32_t joiners = 0;
    std::uint32_t mask = 0;
    // A joiner is kept only with a letter on each side once normalising has dropped marks and spaces;
    // at either end or doubled it joins nothing.
    enum class Joiner { none, after_letter, pending } joiner = Joiner::none;
    bool spelled_apart = false;
    const auto add = [&](char32_t letter, std::uint32_t value, std::uint32_t mask_bit) {
      // Letters are never removed again, so a 21st one already rejects the line.
      if (count == kMaxLetters) return false;
      if (joiner == Joiner::pending) joiners |= 1u << (count - 1);
      joiner = Joiner::after_letter;
      out.letters[count++] = letter;
      kabir += value;
      mask |= mask_bit;
      return true;
    };
    for (std::int64_t i = 0; i < length;) {
      UChar32 c = 0;
      U8_NEXT(bytes, i, length, c);
      if (c < 0) return false;  // not UTF-8: the line is skipped
      if (c == kZeroWidthNonJoiner) {
        joiner = joiner == Joiner::after_letter ? Joiner::pending : Joiner::none;
        continue;
      }
      spelled_apart = spelled_apart || read_apart_by_rules(static_cast<char32_t>(c));
      const LetterMemo::Answer answer = memo_.get(static_cast<char32_t>(c));
      if (answer.letter == LetterMemo::kDropped) continue;
      if (answer.letter == LetterMemo::kSeveral) {
        const char32_t code_point = static_cast<char32_t>(c);
        for (char32_t letter : normalize_text(std::u32string_view(&code_point, 1))) {
          if (!add(letter, letter_value(letter, AbjadSystem::kabir), letter_mask_bit(letter))) return false;
        }
        continue;
      }
      if (!add(answer.letter, answer.kabir, answer.mask_bit)) return false;
    }
    if (count < kMinLetters || has_triple_run(std::u32string_view(out.letters, count))) return false;
    std::int32_t text_length = 0;
    for (std::size_t k = 0; k < count; ++k)
      U8_APPEND_UNSAFE(out.text, text_length, static_cast<UChar32>(out.letters[k]));
    out.letter_count = static_cast<std::uint8_t>(count);
    out.text_bytes = static_cast<std::uint8_t>(text_length);
    out.kabir = static_cast<std::uint16_t>(kabir);
    out.joiners = joiners;
    out.letter_mask = mask;
    out.hash = SlotTable::hash(std::string_view(out.text, out.text_bytes));
    out.spelling.clear();
    if (spelled_apart) out.spelling = decode_utf8(trim_view(line));
    return true;
  }

  void insert(const Candidate& word) {
    const std::string_view text(word.text, word.text_bytes);
    WordSet& set = dictionary_.words;
    if ((set.entries_.size() + 1) * 2 > set.slots_.size()) grow_table();
    std::size_t slot = set.slots_.first_slot(word.hash);
    for (;; slot = set.slots_.next_slot(slot)) {
      if (set.slots_.is_empty(slot)) break;
      if (!set.slots_.may_hold(slot, word.hash)) continue;
      const WordSet::Entry& e = set.entries_[set.slots_.id_at(slot)];
      if (e.text_bytes == text.size() &&
          std::memcmp(set.text_arena_.data() + e.text_offset, text.data(), text.size()) == 0) {
        return;  // a duplicate keeps its first place
      }
    }
    if (!word.spelling.empty())
      dictionary_.rule_spellings.push_back({static_cast<std::uint32_t>(set.entries_.size()), word.spelling});
    set.slots_.put(slot, static_cast<std::uint32_t>(set.entries_.size()), word.hash);
    set.entries_.push_back(WordSet::Entry{static_cast<std::uint32_t>(set.text_arena_.size()),
                                          static_cast<std::uint32_t>(set.letter_arena_.size()), word.joiners,
                                          word.kabir, word.text_bytes, word.letter_count});
    set.letter_masks_.push_back(word.letter_mask);
    set.last_bytes_.push_back(text.back());
    set.text_arena_.append(text);
    set.letter_arena_.append(word.letters, word.letter_count);
  }

  Dictionary& dictionary_;
  std::size_t total_bytes_;
  LetterMemo memo_;
  Candidate pending_[kBatch];
  std::size_t pending_count_ = 0;
  std::string partial_line_;  // the start of a line whose end is in the next piece
};

std::shared_ptr<const Dictionary> build_dictionary(const DictionarySources& sources) {
  auto dictionary = std::make_shared<Dictionary>();
  DictionaryBuilder builder(*dictionary, sources.words_pieces ? sources.words_size : sources.words_txt.size());
  if (sources.words_pieces) {
    for (std::string_view piece = sources.words_pieces(); !piece.empty(); piece = sources.words_pieces()) {
      builder.add_words(piece);
    }
  } else {
    builder.add_words(sources.words_txt);
  }
  builder.finish_words();
  builder.build_index();
  DictionaryBuilder::add_related(sources.synonyms_json, dictionary->synonyms);
  DictionaryBuilder::add_related(sources.antonyms_json, dictionary->antonyms);
  for (const FarsnetFile& file : sources.farsnet) builder.add_semantic(file.bytes);
  if (sources.common_words) builder.add_common(*sources.common_words);
  return dictionary;
}

std::string Dictionary::as_listed(const Word& word) const {
  const auto apart = std::lower_bound(rule_spellings.begin(), rule_spellings.end(), word.id,
                                      [](const RuleSpelling& s, std::uint32_t id) { return s.id < id; });
  if (apart == rule_spellings.end() || apart->id != word.id) return word.display();
  return to_utf8(apart->spelling);
}

void Dictionary::put_in_order(std::vector<Word>& found, WordOrder order) const {
  if (order == WordOrder::list) return;
  std::stable_partition(found.begin(), found.end(), [this](const Word& word) { return common.holds(word.id); });
}

}  // namespace velmora
