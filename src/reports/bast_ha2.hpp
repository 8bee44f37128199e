// Second block of phase 1 of the calculation report: participation letters, path letters and jafr jame' readings.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ReportWriter;

// The phase block, starting with its own empty line and ending with a line feed;
// empty when the input holds no letters (the report leaves the phase out then).
std::string bast_ha2_block(std::string_view input);
// The same, written at the end of `out`.
void write_bast_ha2_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
