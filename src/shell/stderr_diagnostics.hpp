// The front-ends' diagnostic sink: each line goes whole to standard error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "support/diagnostics.hpp"

namespace velmora {

// One write per line, so lines of parallel downloads never interleave.
inline Diagnostics stderr_diagnostics() {
  return Diagnostics([](std::string_view line) {
    std::string whole(line);
    whole += '\n';
    std::fwrite(whole.data(), 1, whole.size(), stderr);
  });
}

}  // namespace velmora
