// Words of equal kabir value (ham_abjad) and the synonym, antonym and semantic report of a word (dict_lookup).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/shared_dictionary.hpp"

namespace velmora {

inline constexpr std::size_t HAM_ABJAD_LIMIT = 500;
inline constexpr std::size_t DICT_LOOKUP_SEMANTIC_LIMIT = 50;

// The other words of the word's kabir value, in UTF-8 byte order (the common words first for
// WordOrder::common), at most HAM_ABJAD_LIMIT.
std::vector<std::string> ham_abjad(const Dictionary& dictionary, std::string_view word,
                                   WordOrder order = WordOrder::list);

std::string dict_lookup(const Dictionary& dictionary, std::string_view word);

}  // namespace velmora
