// Phase 3 of the calculation report: the four entry numbers and the letter splits.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The whole phase-3 block for a raw input, starting with its empty line and heading.
std::string madakhel_block(std::string_view input);

}  // namespace velmora
