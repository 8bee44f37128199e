// The words that announce a chronogram: the scanner marks them, and the hits after one are the ones a reader
// looks at first.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// The words that announce a chronogram (its date, its year, its "matter", the unseen voice that speaks it),
// with the forms that join a suffix to them.
inline constexpr std::array<std::string_view, 14> CUE_WORDS = {
    "تاریخ", "تاریخش", "تاریخی", "تواریخ", "سال", "سالش", "سنه", "سنة", "ماده", "مادهٔ", "ماده‌تاریخ",
    "هاتف",  "هاتفم",  "هاتفی"};

// What may follow a cue word after a zero-width non-joiner and leave it a cue (تاریخ‌اش، ماده‌ی): the
// pronouns and the written-out ezafe, not a plural (سال‌ها is "for years", no date).
inline constexpr std::array<std::string_view, 8> CUE_SUFFIXES = {"اش", "ام", "ات", "ای", "ی", "مان", "تان", "شان"};

// `word` as written in a text is a cue: one of CUE_WORDS, inside quotes, brackets or punctuation, with one of
// CUE_SUFFIXES after a non-joiner, or the last part of a compound joined by a non-joiner (ماده‌تاریخ).
// `plain`: the word is of the 28 letters alone and so its own normal form.
bool is_cue(std::string_view word, bool plain);

// The word without the quotes, brackets and punctuation around it.
std::string_view without_punctuation(std::string_view word);

// The first letters of their normal forms: a word that starts with another letter and holds no non-joiner
// is no cue.
const std::u32string& cue_initials();

}  // namespace velmora
