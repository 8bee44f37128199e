// The report text conventions: headings, lists and Persian digits.
#include "reports/report_writer.hpp"

namespace velmora {

namespace {
// A comma goes in before each element except the first, so 3 and 5 give "[3, 5]" and an empty span
// gives "[]".
template <typename Number>
std::string bracketed(std::span<const Number> numbers) {
  std::string out = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(numbers[i]);
  }
  out += ']';
  return out;
}
}  // namespace

std::string number_list(std::span<const std::uint32_t> numbers) { return bracketed(numbers); }
std::string number_list(std::span<const std::uint64_t> numbers) { return bracketed(numbers); }

void ReportWriter::banner(std::string_view title) {
  text_ += "━━━ ";
  text_ += title;
  text_ += " ━━━\n";
}

// Adds only the leading gap and leaves the rest to phase_title_without_gap, so the two headings
// cannot drift apart.
void ReportWriter::phase_title(std::string_view title) {
  empty_line();
  phase_title_without_gap(title);
}

void ReportWriter::phase_title_without_gap(std::string_view title) {
  banner(title);
  empty_line();
}

void ReportWriter::section(std::string_view title) {
  text_ += "─── ";
  text_ += title;
  text_ += " ───\n";
}

void ReportWriter::subsection(std::string_view title) {
  text_ += "── ";
  text_ += title;
  text_ += " ──\n";
}

void ReportWriter::line(std::string_view text) {
  text_ += text;
  text_ += '\n';
}

void ReportWriter::empty_line() { text_ += '\n'; }

void ReportWriter::ellipsis() { line(ELLIPSIS); }

void ReportWriter::append(std::string_view block) { text_ += block; }

// Removes at most one line feed. The empty test must come first, because back() on an empty string
// is undefined. Text added afterwards would continue the last line.
void ReportWriter::end_without_line_feed() {
  if (!text_.empty() && text_.back() == '\n') text_.pop_back();
}

}  // namespace velmora
