#include "support/parallel.hpp"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace velmora {

std::size_t parallel_width() {
  // The CPUs this process may run on (taskset, a container's cpuset), not all the machine has: more
  // threads than those only wait for one another.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1u, std::thread::hardware_concurrency());
}

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& part) {
  // One slot per part, so threads need no lock.
  std::vector<std::exception_ptr> failures(count);
  const auto guarded = [&](std::size_t k) {
    try {
      part(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> others;
    for (std::size_t k = 1; k < count; ++k) others.emplace_back(guarded, k);
    if (count > 0) guarded(0);
  }
  // The jthreads have joined by now; the lowest-numbered failure wins.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velmora
