// The arithmetic analysis of a word's kabir value (phase 9 of the reports).
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Report for the raw input; the empty text when the input is blank.
std::string tahlil_riyazi(std::string_view input);

}  // namespace velmora
