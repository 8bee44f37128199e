// Search by value: one bucket of the abjad index for kabir, one pass over all words for the other systems.
#include "dictionary/search_abjad.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include <fmt/core.h>

#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Every code point with a value in any system (the letters and their folded forms) lies in the Arabic
// block, so a full scan needs one flat row per system instead of a search of the letter orders.
constexpr char32_t kArabicBlock = 0x0600;
constexpr std::size_t kBlockSize = 0x100;

using ValueRow = std::array<std::uint16_t, kBlockSize>;

const std::array<ValueRow, ALL_SYSTEMS.size()>& value_rows() {
  static const auto rows = [] {
    std::array<ValueRow, ALL_SYSTEMS.size()> out{};
    for (AbjadSystem system : ALL_SYSTEMS) {
      for (std::size_t i = 0; i < kBlockSize; ++i) {
        out[static_cast<std::size_t>(system)][i] =
            static_cast<std::uint16_t>(letter_value(kArabicBlock + static_cast<char32_t>(i), system));
      }
    }
    return out;
  }();
  return rows;
}

std::uint32_t row_sum(const ValueRow& row, std::u32string_view letters) {
  std::uint32_t sum = 0;
  for (char32_t c : letters) {
    const char32_t offset = c - kArabicBlock;  // wraps for code points below the block
    if (offset < kBlockSize) sum += row[offset];
  }
  return sum;
}

// The excluded characters: a bitmap for the Basic Multilingual Plane (where every dictionary letter
// of interest lives) and a sorted list for the rest, so a long `exclude` costs nothing per letter.
class CharacterSet {
 public:
  explicit CharacterSet(std::string_view utf8) {
    const std::u32string characters = decode_utf8(utf8);
    if (characters.empty()) return;
    bmp_.assign(0x10000 / 64, 0);
    for (char32_t c : characters) {
      if (c < 0x10000) {
        bmp_[c >> 6] |= std::uint64_t{1} << (c & 63);
      } else {
        others_.push_back(c);
      }
    }
    std::sort(others_.begin(), others_.end());
  }

  bool empty() const { return bmp_.empty(); }

  bool meets(std::u32string_view letters) const {
    if (bmp_.empty()) return false;
    for (char32_t c : letters) {
      if (c < 0x10000) {
        if (bmp_[c >> 6] >> (c & 63) & 1) return true;
      } else if (std::binary_search(others_.begin(), others_.end(), c)) {
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::uint64_t> bmp_;
  std::vector<char32_t> others_;
};

}  // namespace

namespace {

std::vector<std::string> shown_in_order(const Dictionary& dictionary, std::vector<Word>& found, WordOrder order) {
  dictionary.put_in_order(found, order);
  std::vector<std::string> shown;
  shown.reserve(found.size());
  for (const Word& word : found) shown.push_back(word.display());
  return shown;
}

}  // namespace

std::vector<std::string> search_abjad(const Dictionary& dictionary, std::uint32_t target, std::uint64_t max_len,
                                      std::string_view exclude, AbjadSystem system, WordOrder order,
                                      const Diagnostics& diagnostics) {
  const CharacterSet excluded(exclude);
  const auto started = std::chrono::steady_clock::now();

  std::vector<Word> found;
  std::size_t examined = 0;
  const auto keep = [&](const Word& word) { return word.letters.size() <= max_len && !excluded.meets(word.letters); };

  if (system == AbjadSystem::kabir) {
    const WordList bucket = dictionary.abjad_index.words_of(target);
    diagnostics(fmt::format("🎯 ایندکس کبیر — کاندیدهای عدد {}: {}", target, bucket.size()));
    for (const Word word : bucket) {
      ++examined;
      if (keep(word)) found.push_back(word);
    }
  } else {
    const ValueRow& row = value_rows()[static_cast<std::size_t>(system)];
    diagnostics(fmt::format("🎯 پیمایش همه {} واژه با سیستم {}", dictionary.words.size(), system_display_name(system)));
    for (const Word word : dictionary.words) {
      ++examined;
      if (keep(word) && row_sum(row, word.letters) == target) found.push_back(word);
    }
  }

  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  diagnostics("");
  diagnostics(fmt::format("✅ پایان در {:.3f}s | بررسی: {} | یافته: {}", elapsed.count(), examined, found.size()));
  return shown_in_order(dictionary, found, order);
}

std::vector<std::string> search_abjad(const Dictionary& dictionary, std::uint32_t target, std::uint64_t max_len,
                                      std::string_view exclude, const CompiledRules& compiled, WordOrder order) {
  const CharacterSet excluded(exclude);
  std::vector<Word> found;
  dictionary.for_each_rule_spelling([&](const Word& word, std::u32string_view spelling) {
    if (word.letters.size() <= max_len && compiled.total(spelling) == target && !excluded.meets(word.letters))
      found.push_back(word);
  });
  return shown_in_order(dictionary, found, order);
}

}  // namespace velmora
