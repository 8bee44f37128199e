/*
 * Rounds a buffer's start up and its end down to 2 MiB boundaries, so the advice never touches
 * neighbouring memory.
 */
#include "support/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace velmora {

void advise_huge_pages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
  // Without a whole page inside, the unsigned length could wrap.
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace velmora
