// Letter orders, numeral systems and the value functions.
#include "abjad/numeral_systems.hpp"

#include "abjad/normalize.hpp"

namespace velmora {

namespace {

using Order = std::array<char32_t, 28>;

// An order must hold the 28 code points of ABJAD_ORDER once each, with the Persian ک and ی. A
// letter left out would have no position and so no value in that system.
constexpr Order kAbtath = {
    U'ا', U'ب', U'ت', U'ث', U'ج', U'ح', U'خ', U'د', U'ذ', U'ر', U'ز', U'س', U'ش', U'ص',
    U'ض', U'ط', U'ظ', U'ع', U'غ', U'ف', U'ق', U'ک', U'ل', U'م', U'ن', U'و', U'ه', U'ی',
};
// The abjad order read with a step of four: positions 1, 5, 9 up to 25, then 2, 6, 10 and so on.
constexpr Order kAhtam = {
    U'ا', U'ه', U'ط', U'م', U'ف', U'ش', U'ذ', U'ب', U'و', U'ی', U'ن', U'ص', U'ت', U'ض',
    U'ج', U'ز', U'ک', U'س', U'ق', U'ث', U'ظ', U'د', U'ح', U'ل', U'ع', U'ر', U'خ', U'غ',
};
constexpr Order kAyqagh = {
    U'ا', U'ی', U'ق', U'غ', U'ب', U'ک', U'ر', U'ج', U'ل', U'ش', U'د', U'م', U'ت', U'ه',
    U'ن', U'ث', U'و', U'س', U'خ', U'ز', U'ع', U'ض', U'ح', U'ف', U'ذ', U'ط', U'ص', U'ظ',
};
constexpr Order kAvilmana = {
    U'ا', U'و', U'ی', U'ل', U'م', U'ن', U'ع', U'ج', U'ز', U'ک', U'س', U'ف', U'ت', U'ح',
    U'ه', U'ر', U'ش', U'ث', U'ذ', U'ص', U'ط', U'ب', U'د', U'خ', U'ظ', U'غ', U'ض', U'ق',
};

// Every base letter lies in U+0620..U+06CF, so a dense table per order replaces searching.
constexpr char32_t kFirst = 0x0620;
constexpr char32_t kLast = 0x06CF;
// Cannot be mistaken for a position, since those end at 27.
constexpr std::uint8_t kAbsent = 0xFF;
using PositionTable = std::array<std::uint8_t, kLast - kFirst + 1>;

constexpr PositionTable make_positions(const Order& order) {
  PositionTable table{};
  for (auto& slot : table) slot = kAbsent;
  for (std::size_t p = 0; p < order.size(); ++p) table[order[p] - kFirst] = static_cast<std::uint8_t>(p);
  return table;
}

constexpr std::array<PositionTable, 5> kPositions = {
    make_positions(ABJAD_ORDER), make_positions(kAbtath),   make_positions(kAhtam),
    make_positions(kAyqagh),     make_positions(kAvilmana),
};

// Picks the order whose positions a system's values rest on. Kabir, vazi and maghribi share abjad
// and differ only in the value given to a position.
constexpr LetterOrder order_of(AbjadSystem system) {
  switch (system) {
    case AbjadSystem::kabir:
    case AbjadSystem::vazi:
    case AbjadSystem::maghribi: return LetterOrder::abjad;
    case AbjadSystem::abtath: return LetterOrder::abtath;
    case AbjadSystem::ahtam: return LetterOrder::ahtam;
    case AbjadSystem::ayqagh: return LetterOrder::ayqagh;
    case AbjadSystem::avilmana: return LetterOrder::avilmana;
  }
  return LetterOrder::abjad;
}

// The letters that count as a base letter for values only.
constexpr char32_t fold_for_value(char32_t c) {
  switch (c) {
    case 0x0621:
    case 0x0622: return 0x0627;  // ء آ → ا
    case 0x067E: return 0x0628;  // پ → ب
    case 0x0686: return 0x062C;  // چ → ج
    case 0x0698: return 0x0632;  // ژ → ز
    case 0x06AF: return 0x06A9;  // گ → ک
    default: return c;
  }
}

// The western sources value ص ض س ظ غ ش differently; every other letter keeps its kabir value.
constexpr std::uint32_t maghribi_value(char32_t letter, std::uint32_t kabir) {
  // The six letters exchange their kabir values among themselves, so the sum of the whole alphabet
  // is the same in both systems.
  switch (letter) {
    case U'ص': return 60;
    case U'ض': return 90;
    case U'س': return 300;
    case U'ظ': return 800;
    case U'غ': return 900;
    case U'ش': return 1000;
    default: return kabir;
  }
}

}  // namespace

const std::array<char32_t, 28>& order_letters(LetterOrder order) {
  switch (order) {
    case LetterOrder::abjad: return ABJAD_ORDER;
    case LetterOrder::abtath: return kAbtath;
    case LetterOrder::ahtam: return kAhtam;
    case LetterOrder::ayqagh: return kAyqagh;
    case LetterOrder::avilmana: return kAvilmana;
  }
  return ABJAD_ORDER;
}

std::optional<std::size_t> order_position(char32_t letter, LetterOrder order) {
  // Must come before the subtraction below, which would otherwise index outside the table.
  if (letter < kFirst || letter > kLast) return std::nullopt;
  const auto index = static_cast<std::size_t>(order);
  // An enum can carry a number beyond its enumerators, for instance after a cast; such an order
  // has no positions.
  if (index >= kPositions.size()) return std::nullopt;
  const std::uint8_t p = kPositions[index][letter - kFirst];
  if (p == kAbsent) return std::nullopt;
  return p;
}

namespace {

std::uint32_t computed_letter_value(char32_t letter, AbjadSystem system) {
  // order_position matches exact code points, so پ has to become ب before the lookup. The maghribi
  // branch needs the folded letter too.
  const char32_t base = fold_for_value(letter);
  const auto position = order_position(base, order_of(system));
  if (!position) return 0;
  if (system == AbjadSystem::kabir) return KABIR_VALUES[*position];
  if (system == AbjadSystem::maghribi) return maghribi_value(base, KABIR_VALUES[*position]);
  return static_cast<std::uint32_t>(*position + 1);
}

// Every letter with a value lies in the Arabic block; long reports ask for values billions of times,
// so the block's values are worked out once.
constexpr char32_t kBlockStart = 0x0600;
constexpr std::size_t kBlockSize = 0x100;
using ValueTable = std::array<std::array<std::uint16_t, kBlockSize>, ALL_SYSTEMS.size()>;

const ValueTable& value_table() {
  // Filled on the first call, which C++ makes thread-safe for a local static, and only read
  // afterwards. The largest value, 1000, fits in the 16-bit cells.
  static const ValueTable table = [] {
    ValueTable t{};
    for (const AbjadSystem system : ALL_SYSTEMS) {
      for (std::size_t i = 0; i < kBlockSize; ++i) {
        // The row is the enum's number, so ALL_SYSTEMS must list every system and the numbers must
        // run from 0 without gaps.
        t[static_cast<std::size_t>(system)][i] =
            static_cast<std::uint16_t>(computed_letter_value(kBlockStart + static_cast<char32_t>(i), system));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t letter_value(char32_t letter, AbjadSystem system) {
  const char32_t offset = letter - kBlockStart;  // wraps for letters below the block
  if (offset < kBlockSize) return value_table()[static_cast<std::size_t>(system)][offset];
  // No fold or order reaches outside the block, so the answer here is 0.
  return computed_letter_value(letter, system);
}

// Characters without a value add nothing, so spaces and digits may stay in the text. الله in kabir
// is 1 + 30 + 30 + 5 = 66.
std::uint32_t word_value(std::u32string_view text, AbjadSystem system) {
  std::uint32_t sum = 0;
  for (char32_t c : text) sum += letter_value(c, system);
  return sum;
}

// Agrees with word_value until the sum reaches 2^32, where that one wraps.
std::uint64_t word_total(std::u32string_view text, AbjadSystem system) {
  std::uint64_t sum = 0;
  for (char32_t c : text) sum += letter_value(c, system);
  return sum;
}

std::string_view system_key(AbjadSystem system) {
  for (const auto& entry : SYSTEM_KEYS)
    if (entry.system == system) return entry.latin;
  return "kabir";
}

// Meant for showing, not for looking up: "ابجد مغربی" is not a key, so system_from_key would
// answer kabir for it.
std::string_view system_display_name(AbjadSystem system) {
  switch (system) {
    case AbjadSystem::kabir: return "ابجد کبیر";
    case AbjadSystem::vazi: return "ابجد وضعی";
    case AbjadSystem::abtath: return "ابتث";
    case AbjadSystem::ahtam: return "اهطم";
    case AbjadSystem::ayqagh: return "ایقغ";
    case AbjadSystem::avilmana: return "اویلمنع";
    case AbjadSystem::maghribi: return "ابجد مغربی";
  }
  return "ابجد کبیر";
}

}  // namespace velmora
