// Rhyme finder: dictionary words that end like a word, ranked by how alike they sound from the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct Dictionary;

inline constexpr std::size_t QAFIYE_LIMIT = 200;

// The rhyme finder report. `rhyme_len` 0 or above the word's length means the whole word;
// an unknown `abjad_filter` filters nothing. A word under two letters gets the hint text instead.
std::string qafiye_report(const Dictionary& dictionary, std::string_view input, std::uint64_t rhyme_len,
                          bool check_weight, std::string_view abjad_filter);

}  // namespace velmora
