// Automatic question answering: dictionary words hidden in the letters the six question methods extract.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Dictionary;
class WordSet;

inline constexpr std::size_t AUTO_METHOD_HIT_LIMIT = 20;
inline constexpr std::size_t AUTO_METHOD_SHOWN_HITS = 8;
inline constexpr std::size_t AUTO_BEST_LIMIT = 10;
inline constexpr std::size_t AUTO_ANAGRAM_SHOWN = 60;

// A dictionary word found in extracted letters; the score is its kabir value times its letter count.
struct AutoHit {
  std::uint32_t word;  // id in the word set
  std::uint32_t score;
};

// One counter per letter of ABJAD_ORDER; a counter stops at 255 instead of wrapping.
using LetterBag = std::array<std::uint8_t, 28>;

// The linear scan of one method's raw letters: words of 3 to 7 letters inside runs of base letters,
// best score first (ties keep the order they were met), each word once, at most AUTO_METHOD_HIT_LIMIT.
std::vector<AutoHit> linear_scan(const WordSet& words, std::u32string_view raw_letters);

LetterBag letter_bag(std::u32string_view text);

// True when every letter of the word is a base letter the bag holds often enough.
bool buildable(std::u32string_view letters, const LetterBag& bag);

// Buildable words of both candidate lists, gathered in one pass over the word set.
struct BagWords {
  std::vector<std::uint32_t> anagrams;  // 3 to 8 letters, longest first, store order within a length
  std::vector<std::uint32_t> sentence;  // the greedy choice among words of 2 to 12 letters, in order chosen
};
BagWords bag_words(const WordSet& words, const LetterBag& bag);

// The whole report; empty when the input has no letters. An empty word set finds nothing.
std::string porsesh_auto(const Dictionary& dictionary, std::string_view input);

}  // namespace velmora
