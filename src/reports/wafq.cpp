// The two traditional squares, each checked line by line from its own cells.
#include "reports/wafq.hpp"

#include <array>

#include <fmt/core.h>

#include "abjad/abjad_numeral.hpp"
#include "reports/calc_jafr.hpp"

namespace velmora {

namespace {

// Rows as drawn, left to right; read right to left the first row is ب ط د.
constexpr std::array<std::uint32_t, 9> kBase3 = {4, 9, 2, 3, 5, 7, 8, 1, 6};
// What each line of kBase3 adds to, as in 4 + 9 + 2. It is also the smallest sum wafq_3x3 accepts,
// and must change with the table.
constexpr std::uint32_t kBase3Sum = 15;

// Every line adds to 34 and holds exactly one of the cells 13–16, so the remainder goes to those four.
constexpr std::array<std::uint32_t, 16> kBase4 = {8, 11, 14, 1, 13, 2, 7, 12, 3, 16, 9, 6, 10, 5, 4, 15};
constexpr std::uint32_t kBase4Sum = 34;
// Cells of kBase4 from this value up receive the remainder in wafq_4x4.
constexpr std::uint32_t kBase4Top = 13;

// A square that cannot be built becomes an object with its size and the reason, so one failure
// does not hide the other square.
nlohmann::json square_json(std::size_t size, const Result<MagicSquare>& square, std::uint32_t sum) {
  if (!square) return {{"size", size}, {"error", square.error()}};
  const MagicSquare& s = square.value();
  nlohmann::json cells = nlohmann::json::array(), letters = nlohmann::json::array();
  for (std::size_t r = 0; r < s.size; ++r) {
    nlohmann::json cell_row = nlohmann::json::array(), letter_row = nlohmann::json::array();
    for (std::size_t c = 0; c < s.size; ++c) {
      const std::uint32_t cell = s.cells[r * s.size + c];
      cell_row.push_back(cell);
      letter_row.push_back(abjad_numeral(cell));
    }
    cells.push_back(std::move(cell_row));
    letters.push_back(std::move(letter_row));
  }
  // The sums are recomputed from the finished cells and not taken from the construction, so
  // "holds" is a real check: a single line that differs from the requested sum makes it false.
  const std::vector<std::uint64_t> sums = line_sums(s);
  bool holds = true;
  for (std::uint64_t line : sums) holds = holds && line == sum;
  return {{"size", size}, {"cells", cells}, {"letters", letters}, {"lineSums", sums}, {"holds", holds}};
}

}  // namespace

std::vector<std::uint64_t> line_sums(const MagicSquare& square) {
  const std::size_t n = square.size;
  const auto at = [&](std::size_t r, std::size_t c) -> std::uint64_t { return square.cells[r * n + c]; };
  // Rows fill slots 0 to n−1, columns n to 2n−1, and the diagonals the last two. A 3×3 square has
  // eight sums, with its diagonals in slots 6 and 7. The cells must number size × size, which is
  // not checked here.
  std::vector<std::uint64_t> sums(2 * n + 2, 0);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < n; ++c) {
      sums[r] += at(r, c);
      sums[n + c] += at(r, c);
    }
    sums[2 * n] += at(r, r);
    sums[2 * n + 1] += at(r, n - 1 - r);
  }
  return sums;
}

Result<MagicSquare> wafq_3x3(std::uint32_t sum) {
  if (sum < kBase3Sum) {
    return failure(ErrorCode::invalid_input,
                   fmt::format("وفق ۳×۳ برای {} ساخته نمی\u200cشود: عدد باید دست\u200cکم ۱۵ باشد.", sum));
  }
  if (sum % 3 != 0) {
    return failure(ErrorCode::invalid_input,
                   fmt::format("وفق ۳×۳ برای {} ساخته نمی\u200cشود: عدد بر ۳ بخش\u200cپذیر نیست.", sum));
  }
  const std::uint32_t q = (sum - kBase3Sum) / 3;
  MagicSquare square{3, {}};
  for (std::uint32_t base : kBase3) square.cells.push_back(base + q);
  return square;
}

Result<MagicSquare> wafq_4x4(std::uint32_t sum) {
  if (sum < kBase4Sum) {
    return failure(ErrorCode::invalid_input,
                   fmt::format("وفق ۴×۴ برای {} ساخته نمی\u200cشود: عدد باید دست\u200cکم ۳۴ باشد.", sum));
  }
  const std::uint32_t q = (sum - kBase4Sum) / 4, r = (sum - kBase4Sum) % 4;
  MagicSquare square{4, {}};
  for (std::uint32_t base : kBase4) square.cells.push_back(base + q + (base >= kBase4Top ? r : 0));
  return square;
}

Result<nlohmann::json> wafq(std::string_view input, const CompiledRules* rules) {
  const Result<std::uint32_t> read = number_or_kabir_value(input, rules);
  if (!read) return read.failure();
  const std::uint32_t sum = read.value();
  nlohmann::json answer{{"number", sum},
                        {"letters", abjad_numeral(sum)},
                        {"squares", {square_json(3, wafq_3x3(sum), sum), square_json(4, wafq_4x4(sum), sum)}}};
  if (rules && counts_letters_of(input)) answer["stamp"] = rules->rules().stamp();
  return answer;
}

}  // namespace velmora
