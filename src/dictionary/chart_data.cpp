// Counting the chart series in one pass over the word set or the abjad index.
#include "dictionary/chart_data.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "abjad/letter_classes.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::size_t kLettersKept = 40;
constexpr std::size_t kLengthsKept = 30;
constexpr std::uint32_t kDefaultBin = 10;

// A count for every character and the order in which they were first met, so equal counts come out the
// same way on every run; one lookup a letter.
nlohmann::json letters(const Dictionary& dictionary) {
  std::vector<std::uint32_t> count_of_bmp(0x10000, 0);
  std::unordered_map<char32_t, std::uint32_t> count_of_other;
  const auto count_of = [&](char32_t c) -> std::uint32_t& { return c < 0x10000 ? count_of_bmp[c] : count_of_other[c]; };
  std::vector<char32_t> met;
  for (const char32_t c : dictionary.words.all_letters()) {
    if (count_of(c)++ == 0) met.push_back(c);
  }
  std::vector<std::pair<char32_t, std::uint32_t>> counts;
  counts.reserve(met.size());
  for (const char32_t c : met) counts.emplace_back(c, count_of(c));
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  counts.resize(std::min(counts.size(), kLettersKept));

  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [c, n] : counts) pairs.push_back({to_utf8(c), n});
  return pairs;
}

nlohmann::json abjad(const Dictionary& dictionary, std::uint32_t bin) {
  // Groups ascend by value, so their bucket starts never decrease: equal starts are neighbours.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> histogram;
  const AbjadIndex& index = dictionary.abjad_index;
  for (std::size_t i = 0; i < index.group_count(); ++i) {
    const ValueGroup group = index.group(i);
    const std::uint32_t start = group.value - group.value % bin;
    if (histogram.empty() || histogram.back().first != start) histogram.emplace_back(start, 0);
    histogram.back().second += static_cast<std::uint32_t>(group.words.size());
  }
  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [start, n] : histogram) pairs.push_back({start, n});
  return pairs;
}

nlohmann::json tabaye(const Dictionary& dictionary) {
  // Only the 28 base letters have a temperament, all in the Arabic block: one flat row of indices.
  constexpr char32_t kBlock = 0x0600;
  constexpr std::uint8_t kNone = 0xFF;
  std::array<std::uint8_t, 0x100> class_of{};
  class_of.fill(kNone);
  for (std::size_t i = 0; i < class_of.size(); ++i) {
    if (const auto element = temperament(kBlock + static_cast<char32_t>(i))) {
      class_of[i] = static_cast<std::uint8_t>(*element);
    }
  }
  constexpr std::array ELEMENTS{Temperament::fire, Temperament::air, Temperament::water, Temperament::earth};
  std::array<std::uint32_t, ELEMENTS.size()> counts{};
  for (const char32_t c : dictionary.words.all_letters()) {
    const char32_t offset = c - kBlock;  // wraps for code points below the block
    if (offset < class_of.size() && class_of[offset] != kNone) ++counts[class_of[offset]];
  }
  nlohmann::json pairs = nlohmann::json::array();
  for (const Temperament element : ELEMENTS)
    pairs.push_back({label(element), counts[static_cast<std::size_t>(element)]});
  return pairs;
}

nlohmann::json length(const Dictionary& dictionary) {
  const std::vector<std::uint32_t> by_length = dictionary.words.count_by_length();
  nlohmann::json pairs = nlohmann::json::array();
  for (std::size_t n = 0; n < by_length.size() && pairs.size() < kLengthsKept; ++n) {
    if (by_length[n] != 0) pairs.push_back({n, by_length[n]});
  }
  return pairs;
}

}  // namespace

std::uint32_t chart_bin_width(std::optional<std::uint32_t> bin) {
  if (!bin) return kDefaultBin;
  return *bin == 0 ? 1 : *bin;
}

nlohmann::json chart_data(const Dictionary& dictionary, ChartAction action, std::uint32_t bin) {
  switch (action) {
    case ChartAction::letters: return letters(dictionary);
    case ChartAction::abjad: return abjad(dictionary, bin == 0 ? 1 : bin);
    case ChartAction::tabaye: return tabaye(dictionary);
    case ChartAction::length: return length(dictionary);
  }
  return nlohmann::json::array();
}

}  // namespace velmora
