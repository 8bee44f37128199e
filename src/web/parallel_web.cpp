// The web edition's core has no threads: every part runs in turn, in the worker that asked.
#include "support/parallel.hpp"

namespace velmora {

std::size_t parallel_width() { return 1; }

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& part) {
  for (std::size_t k = 0; k < count; ++k) part(k);
}

}  // namespace velmora
