// Shared helpers for tests that read report text: golden files, the lines of a report, word lists.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/utf8.hpp"

namespace velmora::test {

// A file under tests/fixtures ("reports/calc_jafr_0.txt"), byte for byte; a missing file fails the test.
inline std::string fixture(std::string_view relative) {
  const std::string path = std::string(VELMORA_FIXTURES) + "/" + std::string(relative);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rest of the line "label: value" (at the start of the block or of any line), or "<missing>".
inline std::string field(const std::string& block, const std::string& label) {
  const std::string key = label + ": ";
  std::size_t start = key.size();
  if (block.compare(0, key.size(), key) != 0) {
    const std::size_t at = block.find("\n" + key);
    if (at == std::string::npos) return "<missing>";
    start = at + 1 + key.size();
  }
  return block.substr(start, block.find('\n', start) - start);
}

// The first line under the subsection heading "── title ──", or "<missing>".
inline std::string section_line(const std::string& block, const std::string& title) {
  const std::string heading = "── " + title + " ──\n";
  const std::size_t at = block.find(heading);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + heading.size();
  return block.substr(start, block.find('\n', start) - start);
}

// Whether `line` stands as a whole line of the report.
inline bool has_line(const std::string& report, const std::string& line) {
  return report.rfind(line + "\n", 0) == 0 || report.find("\n" + line + "\n") != std::string::npos;
}

// `text` written `times` times.
inline std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Every ordering of the letters, one word a line, in code point order: many words of one value.
inline std::string permutations_of(std::u32string letters) {
  std::sort(letters.begin(), letters.end());
  std::string lines;
  do {
    lines += to_utf8(letters) + "\n";
  } while (std::next_permutation(letters.begin(), letters.end()));
  return lines;
}

}  // namespace velmora::test
