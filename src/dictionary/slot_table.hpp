// The word set's hash table: open addressing over entry ids, each slot tagged with bits of its word's
// hash, so a probe that meets another word almost never has to read that word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace velmora {

class SlotTable {
 public:
  // 64 bits on every build: the slot index takes the low bits and the tag the top ones, so they never
  // overlap, as they would with a 32-bit std::hash (WebAssembly). Words are short, so the bytes go in
  // eight at a time and a final mix spreads them over both ends.
  static std::uint64_t hash(std::string_view text) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
    std::uint64_t h = text.size() * kOdd;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t word = 0;
      for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
      h = (h ^ word) * kOdd;
      h ^= h >> 32;
    }
    std::uint64_t rest = 0;
    for (std::size_t i = n; i > 0; --i) rest = rest << 8 | p[i - 1];
    h = (h ^ rest) * kOdd;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 33);
  }

  SlotTable() = default;

  // `size` is a power of two. calloc hands a large table over as fresh pages the kernel has already
  // zeroed, and zero is the empty slot, so a new table costs no filling.
  explicit SlotTable(std::size_t size)
      : slots_(static_cast<std::uint32_t*>(std::calloc(size, sizeof(std::uint32_t)))), size_(size) {
    if (!slots_) throw std::bad_alloc();
    while ((std::size_t{1} << id_bits_) < size) ++id_bits_;
  }

  std::size_t size() const { return size_; }
  const std::uint32_t* data() const { return slots_.get(); }
  std::size_t first_slot(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & (size_ - 1); }
  std::size_t next_slot(std::size_t slot) const { return (slot + 1) & (size_ - 1); }
  void prefetch(std::uint64_t hash) const {
#if defined(__wasm__)
    // WebAssembly has no prefetch: a read the compiler must keep stands in for it.
    static_cast<void>(*static_cast<const volatile std::uint32_t*>(&slots_[first_slot(hash)]));
#else
    __builtin_prefetch(&slots_[first_slot(hash)]);
#endif
  }

  bool is_empty(std::size_t slot) const { return slots_[slot] == 0; }
  // False when the slot surely holds a word of another hash.
  bool may_hold(std::size_t slot, std::uint64_t hash) const {
    return (std::uint64_t{slots_[slot] ^ tag_of(hash)} >> id_bits_) == 0;
  }
  std::uint32_t id_at(std::size_t slot) const { return static_cast<std::uint32_t>((slots_[slot] & id_mask()) - 1); }
  // The table holds at most size / 2 ids, so id + 1 always fits below the tag.
  void put(std::size_t slot, std::uint32_t id, std::uint64_t hash) { slots_[slot] = tag_of(hash) | (id + 1); }

 private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };

  // The hash's top bits, as many as fit above the id: the slot index uses the low ones.
  std::uint32_t tag_of(std::uint64_t hash) const {
    return id_bits_ >= 32 ? 0 : static_cast<std::uint32_t>(hash >> (32 + id_bits_) << id_bits_);
  }
  std::uint32_t id_mask() const { return id_bits_ >= 32 ? 0xFFFFFFFFu : (1u << id_bits_) - 1; }

  std::unique_ptr<std::uint32_t[], Free> slots_;
  std::size_t size_ = 0;
  unsigned id_bits_ = 0;  // log2(size)
};

}  // namespace velmora
