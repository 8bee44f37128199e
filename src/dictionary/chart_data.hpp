// The four dictionary statistics the charts draw, each as a JSON array of [label, value] pairs.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace velmora {

struct Dictionary;

// Width of the `abjad` histogram's buckets: 10 when none is given, and 0 is taken as 1.
std::uint32_t chart_bin_width(std::optional<std::uint32_t> bin);

// letters: the most frequent characters; abjad: a histogram of kabir values; tabaye: letters by the four
// temperaments; length: words by letter count.
enum class ChartAction : std::uint8_t { letters, abjad, tabaye, length };

nlohmann::json chart_data(const Dictionary& dictionary, ChartAction action, std::uint32_t bin);

}  // namespace velmora
