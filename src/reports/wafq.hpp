// Magic squares (wafq) of a value: the classical 3×3 and 4×4 arrangements shifted to add up to it.
#pragma once

#include "abjad/rule_set.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.hpp"

namespace velmora {

struct MagicSquare {
  std::size_t size = 0;
  std::vector<std::uint32_t> cells;  // row by row, each row left to right as the square is drawn
};

// Sums of every row, then every column, then the main and the other diagonal, from the cells.
std::vector<std::uint64_t> line_sums(const MagicSquare& square);

// Exists when sum >= 15 and divisible by 3; otherwise the one-line reason.
Result<MagicSquare> wafq_3x3(std::uint32_t sum);
// Exists when sum >= 34.
Result<MagicSquare> wafq_4x4(std::uint32_t sum);

// The `wafq` command: {number, squares: [{size, cells, letters, lineSums, holds} or {size, error}]}.
// A blank input is a failure; a number in any digit set is taken as it is, any other text by its kabir value.
// With a rule set, a text is counted under it and the answer carries its "stamp" (a number has none).
Result<nlohmann::json> wafq(std::string_view input, const CompiledRules* rules = nullptr);

}  // namespace velmora
