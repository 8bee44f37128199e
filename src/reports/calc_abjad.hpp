// The main calculation report: values, reductions and letter operations of a text, followed by phases 1 to 6.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The whole report for the raw input; "—" alone for a blank input. Never fails.
std::string calc_abjad_report(std::string_view input);

}  // namespace velmora
