// The four dictionary statistics the charts draw, each as a compact JSON array of [label, value] pairs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

struct Dictionary;

// Width of the `abjad` histogram's buckets: 10 when none is given, and 0 is taken as 1.
std::uint32_t chart_bin_width(std::optional<std::uint32_t> bin);

// `action` is letters, abjad, tabaye or length; any other key fails.
Result<std::string> chart_data(const Dictionary& dictionary, std::string_view action, std::uint32_t bin);

}  // namespace velmora
