// The immutable in-memory word store every dictionary feature reads, and its building from file contents.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dictionary/slot_table.hpp"

namespace velmora {

// One stored word: its normalised UTF-8 text, its code points and its kabir value. Every comparison,
// value and order uses `text`; only what is shown to the user uses display().
struct Word {
  std::uint32_t id;  // position in the word set (order of first appearance in words.txt)
  std::string_view text;
  std::u32string_view letters;  // letters.size() is the word's length in code points
  std::uint32_t kabir;
  std::uint32_t joiners;  // bit i: the list wrote U+200C between letters i and i + 1

  // The word as the list spells it: `text` with the list's zero-width non-joiners put back.
  std::string display() const;
  // The same at the end of `out`, without a string of its own.
  void append_display(std::string& out) const;
};

// Words by their texts' bytes read as unsigned, which for UTF-8 is code point order. Eight bytes at a time:
// the WebAssembly core's memcmp reads a byte at a time, and sorting a list of words spent most of its time
// there. An object rather than a function, so that a sort inlines it.
struct TextOrder {
  bool operator()(const Word& a, const Word& b) const {
    const std::string_view x = a.text;
    const std::string_view y = b.text;
    const std::size_t common = std::min(x.size(), y.size());
    std::size_t i = 0;
    for (; i + 8 <= common; i += 8) {
      std::uint64_t p;
      std::uint64_t q;
      std::memcpy(&p, x.data() + i, 8);
      std::memcpy(&q, y.data() + i, 8);
      if (p == q) continue;
      if constexpr (std::endian::native == std::endian::little) {
        p = __builtin_bswap64(p);
        q = __builtin_bswap64(q);
      }
      return p < q;
    }
    for (; i < common; ++i) {
      if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
    }
    return x.size() < y.size();
  }
};
inline constexpr TextOrder text_order{};

class WordSet;

// Walks a sequence of word ids (or all ids in order) and yields Word values.
class WordIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Word;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Word;

  WordIterator() = default;
  WordIterator(const WordSet* set, const std::uint32_t* ids, std::size_t position)
      : set_(set), ids_(ids), position_(position) {}

  Word operator*() const;
  Word operator[](difference_type n) const { return *(*this + n); }
  WordIterator& operator++() {
    ++position_;
    return *this;
  }
  WordIterator operator++(int) {
    WordIterator old = *this;
    ++position_;
    return old;
  }
  WordIterator& operator--() {
    --position_;
    return *this;
  }
  WordIterator operator--(int) {
    WordIterator old = *this;
    --position_;
    return old;
  }
  WordIterator& operator+=(difference_type n) {
    position_ += n;
    return *this;
  }
  WordIterator& operator-=(difference_type n) {
    position_ -= n;
    return *this;
  }
  friend WordIterator operator+(WordIterator it, difference_type n) { return it += n; }
  friend WordIterator operator+(difference_type n, WordIterator it) { return it += n; }
  friend WordIterator operator-(WordIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const WordIterator& a, const WordIterator& b) {
    return static_cast<difference_type>(a.position_) - static_cast<difference_type>(b.position_);
  }
  friend bool operator==(const WordIterator& a, const WordIterator& b) { return a.position_ == b.position_; }
  friend auto operator<=>(const WordIterator& a, const WordIterator& b) { return a.position_ <=> b.position_; }

 private:
  const WordSet* set_ = nullptr;
  const std::uint32_t* ids_ = nullptr;  // null: the position is the id
  std::size_t position_ = 0;
};

// `words`: every accepted word once, enumerated in order of first appearance in words.txt.
class WordSet {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The caller passes an already normalised word.
  bool contains(std::string_view word) const { return find(word).has_value(); }
  bool contains(std::u32string_view letters) const;
  std::optional<std::uint32_t> find(std::string_view word) const;

  // Inline, with WordIterator's dereference below: a scan of the whole set calls it for every word.
  Word operator[](std::uint32_t id) const {
    const Entry& e = entries_[id];
    return Word{id, std::string_view(text_arena_.data() + e.text_offset, e.text_bytes),
                std::u32string_view(letter_arena_.data() + e.letters_offset, e.letter_count), e.kabir, e.joiners};
  }
  // Calls visit(id) for every word whose text ends with `suffix`, by ascending id. A rhyme search tries
  // every word and most fail on their last byte, so those are read first, from a row of their own, eight
  // at a time: a 64-bit word holds the byte when word ^ pattern has a zero byte.
  template <class Visit>
  void for_each_ending_with(std::string_view suffix, Visit visit) const {
    const char* arena = text_arena_.data();
    const char* last_bytes = last_bytes_.data();
    const auto count = static_cast<std::uint32_t>(last_bytes_.size());
    const char last = suffix.empty() ? '\0' : suffix.back();
    const std::uint64_t pattern = 0x0101010101010101u * static_cast<unsigned char>(last);
    constexpr std::uint32_t kBlock = 8;
    for (std::uint32_t block = 0; block < count; block += kBlock) {
      if (!suffix.empty() && count - block >= kBlock) {
        std::uint64_t word;
        std::memcpy(&word, last_bytes + block, kBlock);
        const std::uint64_t x = word ^ pattern;
        if (((x - 0x0101010101010101u) & ~x & 0x8080808080808080u) == 0) continue;
      }
      for (std::uint32_t id = block; id < block + kBlock && id < count; ++id) {
        if (!suffix.empty() && last_bytes[id] != last) continue;
        const Entry& e = entries_[id];
        if (e.text_bytes < suffix.size() ||
            std::memcmp(arena + e.text_offset + e.text_bytes - suffix.size(), suffix.data(), suffix.size()) != 0) {
          continue;
        }
        visit(id);
      }
    }
  }
  // Which letters a word holds: bit p for the abjad letter at 0-based position p, OTHER_LETTER_BIT for any
  // other letter. A scan against a set of letters can reject most words without reading their letters.
  std::uint32_t letter_mask(std::uint32_t id) const { return letter_masks_[id]; }
  // Calls visit(id) for every word that holds none of the letters of `mask`, by ascending id. Against a
  // small bag of letters nearly every word fails, so eight masks are tested at once (the least of their
  // common bits is 0 only when one of them has none) and a word is looked at alone only in a block with a
  // hit: one word at a time, the web edition's core took six times as long as the native program.
  template <class Visit>
  void for_each_without_letters(std::uint32_t mask, Visit visit) const {
    constexpr std::size_t BLOCK = 8;
    const std::uint32_t* masks = letter_masks_.data();
    const std::size_t count = letter_masks_.size();
    std::size_t block = 0;
    for (; block + BLOCK <= count; block += BLOCK) {
      std::uint32_t least = masks[block] & mask;
      for (std::size_t i = 1; i < BLOCK; ++i) least = std::min(least, masks[block + i] & mask);
      if (least != 0) continue;
      for (std::size_t id = block; id < block + BLOCK; ++id)
        if ((masks[id] & mask) == 0) visit(static_cast<std::uint32_t>(id));
    }
    for (std::size_t id = block; id < count; ++id)
      if ((masks[id] & mask) == 0) visit(static_cast<std::uint32_t>(id));
  }
  static constexpr std::uint32_t OTHER_LETTER_BIT = 1u << 28;
  // Every word's letters one after another, by ascending id: a count over the whole list reads one row
  // instead of a view a word.
  std::u32string_view all_letters() const { return letter_arena_; }
  // How many words have each length in letters, by length; no longer than the longest word needs.
  std::vector<std::uint32_t> count_by_length() const;

  WordIterator begin() const { return {this, nullptr, 0}; }
  WordIterator end() const { return {this, nullptr, entries_.size()}; }

 private:
  friend class DictionaryBuilder;

  // 16 bytes: a kabir value of at most 20 letters fits 16 bits, which leaves room for the joiners.
  struct Entry {
    std::uint32_t text_offset;
    std::uint32_t letters_offset;
    std::uint32_t joiners;
    std::uint16_t kabir;
    std::uint8_t text_bytes;
    std::uint8_t letter_count;
  };

  std::string text_arena_;
  std::u32string letter_arena_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> letter_masks_;  // by id
  std::vector<char> last_bytes_;             // by id: the last byte of the word's text
  SlotTable slots_;
};

inline Word WordIterator::operator*() const {
  const auto id = ids_ ? ids_[position_] : static_cast<std::uint32_t>(position_);
  return (*set_)[id];
}

// The words of one kabir value, in order of first appearance.
class WordList {
 public:
  WordList() = default;
  WordList(const WordSet* set, std::span<const std::uint32_t> ids) : set_(set), ids_(ids) {}

  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  Word operator[](std::size_t i) const { return (*set_)[ids_[i]]; }
  WordIterator begin() const { return {set_, ids_.data(), 0}; }
  WordIterator end() const { return {set_, ids_.data(), ids_.size()}; }
  std::span<const std::uint32_t> ids() const { return ids_; }

 private:
  const WordSet* set_ = nullptr;
  std::span<const std::uint32_t> ids_;
};

struct ValueGroup {
  std::uint32_t value;
  WordList words;
};

// `abjad_index`: kabir value → the words of that value; words of value 0 are in no list.
// Groups enumerate by ascending value.
class AbjadIndex {
 public:
  // Empty when no word has that value.
  WordList words_of(std::uint32_t value) const;
  bool has(std::uint32_t value) const { return !words_of(value).empty(); }

  std::size_t group_count() const { return groups_.size(); }
  ValueGroup group(std::size_t i) const {
    const Group& g = groups_[i];
    return ValueGroup{g.value, WordList(set_, std::span<const std::uint32_t>(ids_).subspan(g.begin, g.count))};
  }
  std::vector<ValueGroup> groups() const;
  // The group with the most words, the first of them on a tie; 0 when there are no groups. Kept from the
  // build: the statistics ask for it on every call, and a walk over the groups cost the web edition's
  // core more than the rest of the call.
  std::size_t largest_group() const { return largest_group_; }
  // The words alone in their group, by ascending value. Kept from the build for the same reason: a walk over
  // the thousands of groups was most of a call of the lone words' report in the core.
  WordList lone_words() const { return WordList(set_, lone_words_); }

 private:
  friend class DictionaryBuilder;

  struct Group {
    std::uint32_t value;
    std::uint32_t begin;
    std::uint32_t count;
  };

  const WordSet* set_ = nullptr;
  std::vector<std::uint32_t> ids_;  // grouped by value, ascending; first appearance inside a group
  std::vector<Group> groups_;
  std::size_t largest_group_ = 0;
  std::vector<std::uint32_t> lone_words_;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// `synonyms` and `antonyms`: word → set of words. Members keep the order of their first appearance
// in the file; when two names normalise to the same key, the later one in the file replaces the earlier.
class RelatedWords {
 public:
  // Empty when the word has none.
  std::span<const std::string> of(std::string_view word) const;
  std::size_t size() const { return map_.size(); }

 private:
  friend class DictionaryBuilder;
  std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>> map_;
};

struct SemanticRelation {
  std::string label;
  std::string word;
};

// `semantic`: word → (label, word) pairs in reading order, duplicates kept.
class SemanticMap {
 public:
  std::span<const SemanticRelation> of(std::string_view word) const;
  std::size_t size() const { return map_.size(); }

 private:
  friend class DictionaryBuilder;
  std::unordered_map<std::string, std::vector<SemanticRelation>, StringHash, std::equal_to<>> map_;
};

// `common`: the words of the list attested in real running text (Tesseract's Persian word list), so that
// the words a person would pick can be shown before the list's rarer inflections.
class CommonWords {
 public:
  bool holds(std::uint32_t id) const { return id < marks_.size() && marks_[id]; }
  std::size_t size() const { return count_; }

 private:
  friend class DictionaryBuilder;
  std::vector<bool> marks_;  // by word id
  std::size_t count_ = 0;
};

// How a word list is ordered: as the features have always listed it, or common words first (each part
// keeping that order).
enum class WordOrder : std::uint8_t { list, common };

// Immutable once built; shared by handle between the application state and every running command.
struct Dictionary {
  WordSet words;
  AbjadIndex abjad_index;
  RelatedWords synonyms;
  RelatedWords antonyms;
  SemanticMap semantic;
  CommonWords common;
  // The list's own spelling of the few words with a letter that some counting rules read apart from its
  // folded form (ء ؤ ئ ة, shadda, the dagger alif), by ascending id; every other word is counted from `letters`.
  struct RuleSpelling {
    std::uint32_t id;
    std::u32string spelling;
  };
  std::vector<RuleSpelling> rule_spellings;

  Dictionary() = default;
  // Views into the word set point at its own storage, so a dictionary is never copied or moved.
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  std::size_t word_count() const { return words.size(); }
  bool contains(std::string_view word) const { return words.contains(word); }
  // The word as the list writes it: its own spelling where the folded form reads otherwise (منشاء, not
  // منشاا), else display().
  std::string as_listed(const Word& word) const;
  // Reorders `words` as `order` asks: for WordOrder::common, the common words first, stably.
  void put_in_order(std::vector<Word>& found, WordOrder order) const;
  // What a counting rule set reads of each word, in id order.
  template <class Visit>
  void for_each_rule_spelling(Visit visit) const {
    auto apart = rule_spellings.begin();
    for (const Word word : words) {
      if (apart != rule_spellings.end() && apart->id == word.id) {
        visit(word, std::u32string_view(apart->spelling));
        ++apart;
      } else {
        visit(word, word.letters);
      }
    }
  }
};

// The raw contents a dictionary is built from; an absent optional file is an empty optional.
struct FarsnetFile {
  std::string name;
  std::string bytes;
};
struct DictionarySources {
  std::string_view words_txt;
  std::optional<std::string_view> synonyms_json;
  std::optional<std::string_view> antonyms_json;
  std::vector<FarsnetFile> farsnet;                // in reading order
  std::optional<std::string_view> common_words{};  // one word a line; words not in the list are ignored
  // When set, words.txt comes from here instead of `words_txt`: each call gives the next bytes (a line may
  // continue in the next piece), an empty view at the end. A large list is then never held whole.
  std::function<std::string_view()> words_pieces{};
  std::size_t words_size = 0;  // the pieces' expected total, to size the word set once
};

// Pure: builds a complete dictionary from file contents.
std::shared_ptr<const Dictionary> build_dictionary(const DictionarySources& sources);

}  // namespace velmora
