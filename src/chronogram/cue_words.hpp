// The words that announce a chronogram: the scanner marks them, and the words after one are weighed as
// the chronogram they announce.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// The words that announce a chronogram (its date, its year, its "matter", the unseen voice that speaks it).
inline constexpr std::array<std::string_view, 14> CUE_WORDS = {
    "تاریخ", "تاریخش", "تاریخی", "تواریخ", "سال", "سالش", "سنه", "سنة", "ماده", "مادهٔ", "ماده‌تاریخ",
    "هاتف",  "هاتفم",  "هاتفی"};

// `word` as written in a text is one of them. `plain`: the word is of the 28 letters alone and so its own
// normal form; any other needs the normaliser.
bool is_cue(std::string_view word, bool plain);

// The first letters of their normal forms: a word that starts with none of them is no cue.
const std::u32string& cue_initials();

}  // namespace velmora
