// Work split across the machine's cores, for a long pass over one large input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

namespace velmora {

// How many parts of such a pass are worth running at once here: the cores the process may use, or 1 where
// there are no threads (the web edition's core).
std::size_t parallel_width();

// How many parts a pass over `bytes` bytes is worth: one a megabyte at least, since below that a thread's
// start costs more than it saves, and no more than parallel_width().
inline std::size_t parallel_parts(std::size_t bytes) {
  constexpr std::size_t PART_BYTES = std::size_t{1} << 20;
  return std::min(parallel_width(), std::max<std::size_t>(1, bytes / PART_BYTES));
}

// Runs part(0) ... part(count - 1), at once where parallel_width() allows, and returns when all have; an
// exception a part throws is thrown again here.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& part);

}  // namespace velmora
