// Word relations: the 24 numerical and letter relations between two words, the pair report and the
// report of a word against the dictionary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace velmora {

struct Dictionary;

struct WordRelation {
  std::string name;
  std::string value_a;
  std::string value_b;
  std::string explanation;
};

// Buckets of the dictionary report: at most this many words looked at per value, and the walk
// ends once this many related words are recorded.
inline constexpr std::size_t RABETE_WORDS_PER_VALUE = 50;
inline constexpr std::size_t RABETE_RECORD_LIMIT = 200;

// The relations that hold between two normalised words, in their fixed order.
std::vector<WordRelation> find_relations(std::u32string_view a, std::u32string_view b);

// The relation matrix of the first two words of a phrase; a hint when it has fewer than two.
std::string rabete_do_kalame(std::string_view input);

// The words of nearby value related to `word`; fails on a word of value 0.
Result<std::string> rabete_ba_dictionary(const Dictionary& dictionary, std::string_view word);

}  // namespace velmora
