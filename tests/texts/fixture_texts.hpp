// The typed sample texts the tests read: sura 1 and sura 112 with their marks, and a small divan.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace velmora::test {

inline std::string fixture_text(const std::string& name) {
  std::ifstream in(std::string(VELMORA_FIXTURES) + "/texts/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string quran_sample() { return fixture_text("quran_sample.txt"); }
inline std::string divan_sample() { return fixture_text("divan_sample.txt"); }

}  // namespace velmora::test
