// Fuzzes normalize_text: never crashes, is idempotent and agrees across its two overloads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "abjad/normalize.hpp"
#include "support/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string once = normalize_text(bytes);
  // A second pass over normalised text must change nothing, first as code points, then through
  // UTF-8.
  if (normalize_text(std::u32string_view(once)) != once) std::abort();
  if (normalize_text(to_utf8(once)) != once) std::abort();
  // Decoding first must give the same result as passing the raw bytes, even when they are
  // malformed UTF-8.
  if (normalize_text(std::u32string_view(decode_utf8(bytes))) != once) std::abort();
  if (letter_count(once) > once.size()) std::abort();
  return 0;
}
