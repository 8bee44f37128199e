// The one home of the report text conventions: headings, empty lines, "—", bracketed lists.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace velmora {

// Shown wherever a value, a class or an input is missing.
inline constexpr std::string_view NO_VALUE = "—";
// Introduces a derived value: "a → b".
inline constexpr std::string_view ARROW = " → ";
// Separates labelled values on one line.
inline constexpr std::string_view FIELD_SEPARATOR = " | ";
// The wider separator of the analysis header line ("کبیر: …  |  وضعی: …").
inline constexpr std::string_view WIDE_FIELD_SEPARATOR = "  |  ";
// The line that stands for an omitted continuation.
inline constexpr std::string_view ELLIPSIS = "…";

// "[a, b, c]"
std::string number_list(std::span<const std::uint32_t> numbers);
std::string number_list(std::span<const std::uint64_t> numbers);

// Builds a report by appending lines; every line ends with a line feed.
class ReportWriter {
 public:
  // "━━━ title ━━━" on its own line, no empty line around it.
  void banner(std::string_view title);
  // Empty line, "━━━ title ━━━", empty line.
  void phase_title(std::string_view title);
  // "━━━ title ━━━", empty line: for a block that directly follows a section's own empty line.
  void phase_title_without_gap(std::string_view title);
  // "─── title ───" on its own line, no empty line after it.
  void section(std::string_view title);
  // "── title ──" on its own line.
  void subsection(std::string_view title);
  void line(std::string_view text);
  template <typename... Args>
  void linef(fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(text_), format, std::forward<Args>(args)...);
    text_ += '\n';
  }
  // A line that `write` appends to the report's text itself: a list's hundreds of lines without a format
  // string each.
  template <typename Write>
  void line_by(Write&& write) {
    write(text_);
    text_ += '\n';
  }
  // Ends a section.
  void empty_line();
  // The "…" line.
  void ellipsis();
  // Appends a finished block (or a fragment without line feed) as it is.
  void append(std::string_view block);
  // A fragment formatted as linef formats a line, without the line feed.
  template <typename... Args>
  void appendf(fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(text_), format, std::forward<Args>(args)...);
  }
  // Drops the line feed after the last line: the calculation report ends on its last line.
  void end_without_line_feed();

  // Room for `bytes` in all, so a writer that knows its length ahead appends without reallocating.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }

  const std::string& text() const { return text_; }
  std::string take() && { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace velmora
