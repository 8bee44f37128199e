// Phase 4 of the calculation report: letters sorted by the five orders, avilmana groups, vowels.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The whole phase-4 block for a raw input, starting with its empty line and heading.
std::string erab_block(std::string_view input);

}  // namespace velmora
