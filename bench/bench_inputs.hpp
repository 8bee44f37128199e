// The fixed realistic inputs every benchmark draws from, so figures stay comparable between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::bench {

inline constexpr std::string_view NAME_MOHAMMAD = "محمد";  // kabir 92
inline constexpr std::string_view NAME_ALI = "علی";        // kabir 110
inline constexpr std::string_view NAME_FATEMEH = "فاطمه";  // kabir 135
inline constexpr std::string_view QUESTION = "آیا این سفر به خیر و خوشی انجام می\u200cشود؟";
inline constexpr std::string_view BASMALA = "بسم الله الرحمن الرحیم";  // kabir 786
// Two hemistichs and a half of Hafez's first ghazal, cut to exactly 100 letters.
inline constexpr std::string_view PHRASE_100 =
    "الا یا ایها الساقی ادر کاسا و ناولها که عشق آسان نمود اول ولی افتاد مشکلها "
    "به بوی نافه\u200cای کاخر صبا زان طره بگشاید ز تاب جعد مشکش";

// A verse-like text: lines of two hemistichs (a tab between) of words from a small fixed vocabulary, drawn by a
// fixed generator, with Hafez's chronogram hemistich «بجو تاریخش از خاک مصلی» as line `chronogram_line`.
// Grows to `lines` lines, or to `bytes` bytes when that is set.
inline std::string divan(std::size_t lines, std::size_t chronogram_line, std::size_t bytes = 0) {
  static constexpr std::array<std::string_view, 40> WORDS = {
      "دل",  "جان", "یار", "می",  "ساقی", "باده", "عشق",  "غم",  "شب",   "روز",    "گل",  "بلبل", "باغ", "چمن",
      "سرو", "ماه", "مهر", "زلف", "چشم",  "لب",   "دوست", "رند", "زاهد", "خرابات", "صبا", "نسیم", "جام", "کوی",
      "در",  "از",  "به",  "که",  "این",  "آن",   "بر",   "با",  "همه",  "هر",     "نه",  "چو"};
  std::string text;
  std::uint32_t state = 791;
  const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
  for (std::size_t line = 1; bytes ? text.size() < bytes : line <= lines; ++line) {
    if (line == chronogram_line) {
      // The cue in the first hemistich and the chronogram the whole second: the hit a scholar looks at first.
      text += "چو در منزل گزید آن یار جانی بجو تاریخش\tخاک مصلی\n";
      continue;
    }
    for (int half = 0; half < 2; ++half) {
      for (std::uint32_t w = 0, n = 4 + next() % 3; w < n; ++w) {
        if (w) text += ' ';
        text += WORDS[next() % WORDS.size()];
      }
      text += half ? '\n' : '\t';
    }
  }
  return text;
}

}  // namespace velmora::bench
