// Phase 2 of the calculation report: letters sorted into class buckets and dealt out again, and positional interleavings.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class ReportWriter;

// The phase block, starting with its own empty line and ending with a line feed;
// empty when the input holds no letters.
std::string emtizaj_block(std::string_view input);
// The same, written at the end of `out`.
void write_emtizaj_block(ReportWriter& out, std::string_view input);

}  // namespace velmora
