// A diagnostic sink that never makes its caller wait: lines are handed to a writer thread, and when
// the stream is not being read (a pipe nobody drains) they are dropped instead of blocking a server.
#pragma once

#include <cstddef>

#include "support/diagnostics.hpp"

namespace velmora {

// Lines queued beyond this many bytes are dropped and counted; the count is written once the stream
// takes lines again.
inline constexpr std::size_t LOG_QUEUE_BYTES = std::size_t{256} << 10;

// Each line goes whole to `fd` from a thread of its own. A line equal to the one before it is written
// once: a call that names the same folder every time adds nothing new.
Diagnostics nonblocking_diagnostics(int fd);

}  // namespace velmora
