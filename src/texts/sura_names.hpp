// The 114 suras of the Quran by their Arabic names, as a reference to a verse is shown.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

inline constexpr std::size_t SURA_COUNT = 114;

// By number, the first at 0.
extern const std::array<std::string_view, SURA_COUNT> SURA_NAMES;

// The sura's name for a number from 1 to SURA_COUNT; empty for any other.
std::string_view sura_name(std::size_t sura);

}  // namespace velmora
