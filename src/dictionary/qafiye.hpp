// Rhyme finder: dictionary words that end like a word, ranked by how alike they sound from the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

struct Dictionary;

inline constexpr std::size_t QAFIYE_LIMIT = 200;

// Which candidates the rhyme finder keeps by their kabir value against the word's. An unrecognised filter
// key (`unknown`) keeps every candidate but, unlike `none`, is named in the report's header.
enum class AbjadFilter : std::uint8_t {
  none,
  equal,
  prime,
  ratio_int,
  diff_small,
  ratio_golden,
  remainder_28,
  unknown
};

// The keys that select a filter.
inline constexpr std::array<std::pair<std::string_view, AbjadFilter>, 7> ABJAD_FILTER_KEYS = {{
    {"none", AbjadFilter::none},
    {"abjad_eq", AbjadFilter::equal},
    {"abjad_prime", AbjadFilter::prime},
    {"abjad_ratio_int", AbjadFilter::ratio_int},
    {"abjad_diff_small", AbjadFilter::diff_small},
    {"abjad_ratio_golden", AbjadFilter::ratio_golden},
    {"abjad_remainder_28", AbjadFilter::remainder_28},
}};

// The rhyme finder report. `rhyme_len` 0 or above the word's length means the whole word. A word under
// two letters gets the hint text instead.
std::string qafiye_report(const Dictionary& dictionary, std::string_view input, std::uint64_t rhyme_len,
                          bool check_weight, AbjadFilter filter);

}  // namespace velmora
