// The years a chronogram may be read as, and numbers written in Persian digits for the texts about them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Every calendar reads these years in all three; past them the sources of chronograms have nothing to say.
inline constexpr std::int64_t CHRONOGRAM_MIN_YEAR = 1;
inline constexpr std::int64_t CHRONOGRAM_MAX_YEAR = 9999;

// "-۱۲۰۹": a year before the first one keeps its sign.
std::string persian_digits(std::int64_t n);
// "از ۱ تا ۹۹۹۹"
const std::string& year_range_text();

}  // namespace velmora
