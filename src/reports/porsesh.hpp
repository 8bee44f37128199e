// Phase 6 of the calculation report: the six question-answer methods and the block that shows them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ReportWriter;

// What one method produces from a question.
struct QuestionMethodResult {
  // Method name ("کلی", "ایقغ", ...); the report's heading for it is "روش " followed by the name.
  std::string_view name;
  // The method's lines exactly as the block prints them under its heading, each ending with a line feed.
  std::string text;
  // The letter strings the method extracts, in the order automatic answering reads them.
  std::vector<std::u32string> fragments;
};

// Each method takes the normalised question (normalize_text output) and never fails.
// General method: past, present and future cut from the expanded unique letters.
QuestionMethodResult kolli_method(std::u32string_view letters);
// Ayqagh method: full blocks of four unique letters transformed by rank.
QuestionMethodResult ayqagh_method(std::u32string_view letters);
// Haj method: three lines, their sum, head-and-tail, extraction by seven and seven gatherings.
QuestionMethodResult haj_method(std::u32string_view letters);
// Combination of elements: letters split by temperament and their doubled sums as letters.
QuestionMethodResult tarkib_anasor_method(std::u32string_view letters);
// Letter descents: every block of four letters gathered, summed, spelled out and descended.
QuestionMethodResult tanazzolat_harfi_method(std::u32string_view letters);
// Fifteen rows: entries, counterparts, the 9×9 house and the extracted letters.
QuestionMethodResult panzdah_satri_method(std::u32string_view letters);

// All six methods in report order.
std::array<QuestionMethodResult, 6> question_methods(std::u32string_view letters);

// A method's fragments joined with single spaces (the raw letters that automatic answering scans).
std::u32string joined_fragments(const QuestionMethodResult& result);

// The phase-6 block for a raw input; empty when the input is blank.
std::string porsesh_block(std::string_view input);
// The same, written at the end of `out`.
void write_porsesh_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
