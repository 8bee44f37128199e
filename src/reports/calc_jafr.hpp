// The jafr jame' table: where a number (or the kabir value of a text) falls, and its report.
#pragma once

#include "abjad/rule_set.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velmora {

// The table's shape: 784 pages of 28 rows of 112 cells (3136 letters a page), over a 28-letter alphabet.
inline constexpr std::uint32_t JAFR_PAGES = 784;
inline constexpr std::uint32_t JAFR_PAGE_LETTERS = 3136;
inline constexpr std::uint32_t JAFR_ROW_LETTERS = 112;
inline constexpr std::uint32_t JAFR_ALPHABET = 28;

// One place in the table. Which ranges the fields take depends on the method.
struct JafrCoordinates {
  std::uint32_t jozv = 0;   // part: the page number's group of 28 pages, from 1
  std::uint32_t safhe = 0;  // page within the part
  std::uint32_t satr = 0;   // row on the page, 1..28
  std::uint32_t khane = 0;  // cell of the row (1..28), or the letter within a cell (1..4), by the method
  bool operator==(const JafrCoordinates&) const = default;
};

// How a placement reads its page within the part and its cell.
enum class JafrSafhe : std::uint8_t { from_one, zero_reads_one };  // page % 28 + 1, or page % 28 with 0 read as 1
enum class JafrKhane : std::uint8_t {
  cell,
  letter_in_cell
};  // which of the row's 28 cells of four letters, or which letter of one

// The one placement rule every method shares: `page` (0..784) gives jozv and safhe, `letter` taken mod
// JAFR_PAGE_LETTERS gives satr and khane. The methods differ only in the numbers they pass and the readings.
JafrCoordinates jafr_place(std::uint32_t page, std::uint32_t letter, JafrSafhe safhe, JafrKhane khane);

// The number of an already trimmed input: an optional "+" and digits (ASCII,
// Persian or Arabic-Indic) up to 4294967295; anything else is the kabir value of its characters as they
// stand (no normalisation, so Arabic ي and ك count 0).
std::uint32_t jafr_number(std::string_view trimmed);

// What a user typed as "a number or a word" (wafq, number_to_letters): trimmed, then read as jafr_number
// reads it, except that what that reading would silently take as 0 or as the wrong number is refused with
// a sentence saying why: a blank input, a number above 4294967295, a negative or decimal number, and a text
// with no letter of the abjad (naming the characters that count nothing). With a rule set, a text is counted
// under it, exactly, and refused when its total passes 4294967295.
Result<std::uint32_t> number_or_kabir_value(std::string_view input, const CompiledRules* rules = nullptr);
// Whether number_or_kabir_value counts `input`'s letters rather than reading it as a number.
bool counts_letters_of(std::string_view input);

// The page's base number, N mod 784.
std::uint32_t jafr_base(std::uint32_t n);
// First reading: safhe 1..27 (a zero remainder reads as 1), khane 1..28.
JafrCoordinates jafr_method1(std::uint32_t n);
// Second reading: safhe 1..28, khane 1..4.
JafrCoordinates jafr_method2(std::uint32_t n);

// The calc_jafr report for the raw input; "—" alone for a blank input.
std::string calc_jafr(std::string_view input);

}  // namespace velmora
