// Work split across the machine's cores, for a long pass over one large input.
#pragma once

#include <cstddef>
#include <functional>

namespace velmora {

// How many parts of such a pass are worth running at once here: the cores, or 1 where there are no threads
// (the web edition's core).
std::size_t parallel_width();

// Runs part(0) ... part(count - 1), at once where parallel_width() allows, and returns when all have; an
// exception a part throws is thrown again here.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& part);

}  // namespace velmora
