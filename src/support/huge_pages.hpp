// A hint for large fresh buffers.
#pragma once

#include <cstddef>

namespace velmora {

// Asks for huge pages over the whole 2 MiB pages inside a fresh buffer: one page fault then maps 2 MiB
// instead of 4 KiB, which filling tens of megabytes would otherwise pay thousands of times. Only a hint;
// where the system has none to give, nothing changes.
void advise_huge_pages(const void* data, std::size_t bytes);

template <typename Container>
void advise_huge_pages(const Container& buffer) {
  advise_huge_pages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace velmora
