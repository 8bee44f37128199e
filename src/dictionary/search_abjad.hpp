// Finding the dictionary words whose value in a numeral system equals a target number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abjad/numeral_systems.hpp"
#include "abjad/rule_set.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/diagnostics.hpp"

namespace velmora {

struct Dictionary;

// Words in the order they are met (bucket order for kabir, word-set order otherwise), or with the common
// words first in that order; uncapped. `exclude` is a set of characters taken exactly as given. Progress
// lines go to `diagnostics`.
std::vector<std::string> search_abjad(const Dictionary& dictionary, std::uint32_t target, std::uint64_t max_len,
                                      std::string_view exclude, AbjadSystem system, WordOrder order,
                                      const Diagnostics& diagnostics);

// The same search with the values a rule set gives (in place of a numeral system) over the whole list, each
// word read in the list's own spelling where the rules could tell it from the folded one.
std::vector<std::string> search_abjad(const Dictionary& dictionary, std::uint32_t target, std::uint64_t max_len,
                                      std::string_view exclude, const CompiledRules& rules, WordOrder order);

}  // namespace velmora
