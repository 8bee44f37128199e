// The jafr operations: reductions, spelling out, permutations and gatherings.
#include "abjad/letter_operations.hpp"

#include <algorithm>
#include <cstddef>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Output letter k combines the values of letters k and k+1, wrapping round at the end.
template <typename Combine>
std::u32string pairwise(std::u32string_view text, AbjadSystem system, Combine combine) {
  // The output has the length of the input. A one-letter text pairs with itself, so vazi addition
  // turns ا into 1 + 1 = 2, ب. An empty text skips the loop, and with it the modulo by zero.
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char32_t next = text[(k + 1) % text.size()];
    out.push_back(tarh28_letter(combine(letter_value(text[k], system), letter_value(next, system))));
  }
  return out;
}

// Alternates letters from both ends; `tail_first` picks which end leads each pair.
std::u32string interleave_ends(std::u32string_view text, bool tail_first) {
  std::u32string out;
  out.reserve(text.size());
  // On empty text size() - 1 would wrap to a huge index.
  if (text.empty()) return out;
  std::size_t i = 0;
  std::size_t j = text.size() - 1;
  for (; i < j; ++i, --j) {
    out.push_back(tail_first ? text[j] : text[i]);
    out.push_back(tail_first ? text[i] : text[j]);
  }
  // An odd length leaves the middle letter unpaired; it goes last whichever end leads.
  if (i == j) out.push_back(text[i]);
  return out;
}

}  // namespace

char32_t tarh28_letter(std::uint32_t n) {
  // Remainders 1 to 27 pick the letters at indices 0 to 26, and 0 picks the last one: 29 gives ا,
  // 56 gives غ.
  const std::uint32_t r = n % 28;
  return r == 0 ? ABJAD_ORDER[27] : ABJAD_ORDER[r - 1];
}

std::vector<std::uint32_t> digit_descent(std::uint32_t n) {
  std::vector<std::uint32_t> chain{n};
  // The digit sum of a number of two or more digits is smaller than the number, so the loop ends:
  // 98765 gives 98765, 35, 8. A single digit gives a chain of itself alone.
  while (chain.back() >= 10) {
    std::uint32_t sum = 0;
    for (std::uint32_t rest = chain.back(); rest > 0; rest /= 10) sum += rest % 10;
    chain.push_back(sum);
  }
  return chain;
}

std::u32string lafz(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text) {
    const auto name = letter_name(c);
    // پ and آ survive normalisation but have no name, so they cut the result off here instead of
    // being skipped.
    if (!name) break;
    out += decode_utf8(*name);
  }
  return out;
}

// The second pass spells the letters of the names: ب becomes با, then باالف.
std::u32string batn(std::u32string_view text) { return lafz(lafz(text)); }

std::u32string sadr_moakhar(std::u32string_view text) { return interleave_ends(text, false); }

std::u32string moakhar_sadr(std::u32string_view text) { return interleave_ends(text, true); }

std::u32string laqt(std::u32string_view text, std::uint32_t step) {
  const std::size_t n = text.size();
  // A zero step would never advance; treat it as the identity step 1.
  const std::size_t stride = std::max<std::uint32_t>(step, 1);
  std::vector<bool> taken(n, false);
  std::u32string out;
  out.reserve(n);
  std::size_t lowest_untaken = 0;
  std::size_t position = 0;
  while (out.size() < n) {
    // A pass has run off the end. The next one starts at the first gap, which exists because out
    // is still shorter than n. With abcde and step 2 the passes take a c e, then b d. A step of n
    // or more takes one letter per pass and so keeps the order.
    if (position >= n) {
      while (taken[lowest_untaken]) ++lowest_untaken;
      position = lowest_untaken;
    }
    if (!taken[position]) {
      taken[position] = true;
      out.push_back(text[position]);
    }
    position += stride;
  }
  return out;
}

std::u32string tajmi_vazi(std::u32string_view text) {
  return pairwise(text, AbjadSystem::vazi, [](std::uint32_t a, std::uint32_t b) { return a + b; });
}

// Larger values give other letters than vazi: ک and ل make 20 + 30 = 50, remainder 22, ت, where
// vazi has 11 + 12 = 23, ث.
std::u32string tajmi_kabir(std::u32string_view text) {
  return pairwise(text, AbjadSystem::kabir, [](std::uint32_t a, std::uint32_t b) { return a + b; });
}

// The largest product, 1000 * 1000, fits in 32 bits. A letter without a value makes the product 0,
// which reduces to غ.
std::u32string tazrib_kabir(std::u32string_view text) {
  return pairwise(text, AbjadSystem::kabir, [](std::uint32_t a, std::uint32_t b) { return a * b; });
}

void triple_bast_in_place(std::u32string& row, std::vector<std::uint32_t>& values) {
  const std::size_t n = row.size();
  if (n < 3) return;
  // Each value once, the two wrapped ones at the end.
  values.resize(n + 2);
  for (std::size_t k = 0; k < n; ++k) values[k] = letter_value(row[k], AbjadSystem::kabir);
  values[n] = values[0];
  values[n + 1] = values[1];
  for (std::size_t k = 0; k < n; ++k) row[k] = tarh28_letter(values[k] + values[k + 1] + values[k + 2]);
}

std::u32string triple_bast(std::u32string_view text) {
  std::u32string row(text);
  std::vector<std::uint32_t> values;
  triple_bast_in_place(row, values);
  return row;
}

std::u32string tadvir(std::u32string_view text, std::uint32_t rounds) {
  // The rotation has period 28, so any number of rounds costs one pass.
  const std::size_t shift = rounds % ABJAD_ORDER.size();
  std::u32string out(text);
  for (char32_t& c : out) {
    const auto p = order_position(c, LetterOrder::abjad);
    // Wraps from غ to ا. Characters outside ABJAD_ORDER stay as they are and keep their place.
    if (p) c = ABJAD_ORDER[(*p + shift) % ABJAD_ORDER.size()];
  }
  return out;
}

std::vector<std::u32string> letter_blocks(std::u32string_view text) {
  constexpr std::size_t kBlock = 4;
  std::vector<std::u32string> blocks;
  blocks.reserve((text.size() + kBlock - 1) / kBlock);
  // substr cuts the last group short: ten letters give groups of 4, 4 and 2.
  for (std::size_t i = 0; i < text.size(); i += kBlock) blocks.emplace_back(text.substr(i, kBlock));
  return blocks;
}

std::u32string reverse_letters(std::u32string_view text) { return std::u32string(text.rbegin(), text.rend()); }

}  // namespace velmora
