#include "chronogram/text_scanner.hpp"

#include "abjad/normalize.hpp"

namespace velmora {

namespace {

// The Arabic and Persian letters of the Arabic block, the letters of nearly every word.
bool is_block_letter(char32_t c) {
  return c >= 0x0621 && c <= 0x06D3 && !(c >= 0x064B && c <= 0x066D) && c != 0x0640 && c != 0x0670;
}

}  // namespace

LineSplitter::LineSplitter(const CompiledRules& rules) : rules_(rules) {
  for (std::string_view cue : CUE_WORDS) cue_values_.set(rules.total(normalize_text(cue)) % cue_values_.size());
  for (char32_t c = 0x0600; c < 0x0700; ++c) {
    BlockCharacter& b = block_[c - 0x0600];
    b.kinds = (is_block_letter(c) || kept_as_letter(c)) ? std::uint32_t{LETTER} : 0u;
    if (std::find(ABJAD_ORDER.begin(), ABJAD_ORDER.end(), c) != ABJAD_ORDER.end()) b.kinds |= PLAIN;
    // A word that is not its own normal form is compared with the cue words only when it starts as one.
    if (cue_initials().find(c) != std::u32string::npos) b.kinds |= CUE_INITIAL;
    const std::optional<std::uint32_t> value = rules.fixed_value(c);
    if (value && c != STAR) {
      b.value = *value;
    } else {
      b.kinds |= SLOW;
    }
  }
}

}  // namespace velmora
