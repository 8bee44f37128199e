// The word set's hash table: open addressing over entry ids, each slot tagged with bits of its word's
// hash, so a probe that meets another word almost never has to read that word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace velmora {

class SlotTable {
 public:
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
  std::size_t first_slot(std::size_t hash) const { return hash & (size_ - 1); }
  std::size_t next_slot(std::size_t slot) const { return (slot + 1) & (size_ - 1); }
  void prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[first_slot(hash)]); }

  bool is_empty(std::size_t slot) const { return slots_[slot] == 0; }
  // False when the slot surely holds a word of another hash.
  bool may_hold(std::size_t slot, std::size_t hash) const {
    return (std::uint64_t{slots_[slot] ^ tag_of(hash)} >> id_bits_) == 0;
  }
  std::uint32_t id_at(std::size_t slot) const { return static_cast<std::uint32_t>((slots_[slot] & id_mask()) - 1); }
  // The table holds at most size / 2 ids, so id + 1 always fits below the tag.
  void put(std::size_t slot, std::uint32_t id, std::size_t hash) { slots_[slot] = tag_of(hash) | (id + 1); }

 private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };

  // The hash's top 24 bits: the slot index uses the low ones. Counted from the hash's own width, so a
  // 32-bit build (WebAssembly) gets tags too rather than none.
  std::uint32_t tag_of(std::size_t hash) const {
    constexpr unsigned kTagShift = std::numeric_limits<std::size_t>::digits - 24;
    return id_bits_ >= 32 ? 0 : static_cast<std::uint32_t>(std::uint64_t{hash} >> kTagShift << id_bits_);
  }
  std::uint32_t id_mask() const { return id_bits_ >= 32 ? 0xFFFFFFFFu : (1u << id_bits_) - 1; }

  std::unique_ptr<std::uint32_t[], Free> slots_;
  std::size_t size_ = 0;
  unsigned id_bits_ = 0;  // log2(size)
};

}  // namespace velmora
