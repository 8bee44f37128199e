// The seven numeral systems, the five letter orders and letter/word values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// A numeral system: how letters become numbers.
//   kabir    (ابجد کبیر, "great"): the traditional values 1–9, 10–90, 100–1000 in abjad order.
//   vazi     (ابجد وضعی, "positional"): a letter's position 1–28 in abjad order.
//   abtath, ahtam, ayqagh, avilmana: the kabir values laid over the letters of those orders.
//   maghribi (ابجد مغربی, "western"): the North-African reckoning, kabir with ص ض س ظ غ ش valued differently.
enum class AbjadSystem : std::uint8_t { kabir, vazi, abtath, ahtam, ayqagh, avilmana, maghribi };

inline constexpr std::array<AbjadSystem, 7> ALL_SYSTEMS = {
    AbjadSystem::kabir,  AbjadSystem::vazi,     AbjadSystem::abtath,   AbjadSystem::ahtam,
    AbjadSystem::ayqagh, AbjadSystem::avilmana, AbjadSystem::maghribi,
};

// A traditional arrangement of the 28 letters (ابجد، ابتث، اهطم، ایقغ، اویلمنع), named by its first letters.
enum class LetterOrder : std::uint8_t { abjad, abtath, ahtam, ayqagh, avilmana };

// Kabir value of each position of ABJAD_ORDER.
inline constexpr std::array<std::uint32_t, 28> KABIR_VALUES = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000,
};

const std::array<char32_t, 28>& order_letters(LetterOrder order);

// آ ء پ چ ژ گ count as their base letters; 0 for anything outside the system.
std::uint32_t letter_value(char32_t letter, AbjadSystem system);
// 32-bit, wrapping as the traditional reports reckon.
std::uint32_t word_value(std::u32string_view text, AbjadSystem system);
// The exact sum, for our own summaries of long texts (no text of this program reaches 2^64).
std::uint64_t word_total(std::u32string_view text, AbjadSystem system);

// 0-based position, exact code point (no folding).
std::optional<std::size_t> order_position(char32_t letter, LetterOrder order);

// The keys that select a system: its Latin key and its Persian name.
struct SystemKey {
  std::string_view latin;
  std::string_view persian;
  AbjadSystem system;
};
inline constexpr std::array<SystemKey, 7> SYSTEM_KEYS = {{
    {"kabir", "کبیر", AbjadSystem::kabir},
    {"vazi", "وضعی", AbjadSystem::vazi},
    {"abtath", "ابتث", AbjadSystem::abtath},
    {"ahtam", "اهطم", AbjadSystem::ahtam},
    {"ayqagh", "ایقغ", AbjadSystem::ayqagh},
    {"avilmana", "اویلمنع", AbjadSystem::avilmana},
    {"maghribi", "مغربی", AbjadSystem::maghribi},
}};

// The Latin key that selects the system ("kabir", "vazi", ...).
std::string_view system_key(AbjadSystem system);
std::string_view system_display_name(AbjadSystem system);

}  // namespace velmora
