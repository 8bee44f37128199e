// Writes the Unicode property tables of unicode_properties.hpp and the normalization tables of
// unicode_normalize_tables.hpp from the build machine's ICU, so the core needs no ICU data at run time (the
// WebAssembly build has none).
//   velmora_unicode_tables_tool OUTPUT.cpp
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/unicode_properties.hpp"
#include "support/unicode_tables.hpp"

namespace {

std::uint8_t flags_of(UChar32 c) {
  std::uint8_t flags = 0;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) flags |= velmora::unicode::ALPHABETIC;
  if (u_isUWhiteSpace(c)) flags |= velmora::unicode::WHITE_SPACE;
  switch (u_charType(c)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER: flags |= velmora::unicode::NUMBER; break;
    default: break;
  }
  return flags;
}

bool is_hangul_syllable(UChar32 c) { return c >= 0xAC00 && c <= 0xD7A3; }

std::u32string code_points_of(const icu::UnicodeString& text) {
  std::u32string out;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) out += static_cast<char32_t>(text.char32At(i));
  return out;
}

std::string hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(c));
  return text;
}

// One byte per code point in 256-code-point blocks, each distinct block written once, the index naming
// each block's copy: ICU's own trie is no faster to read.
template <class ValueOf>
void write_block_table(std::ostream& out, const char* index_name, const char* blocks_name, ValueOf value_of) {
  using Block = std::array<std::uint8_t, velmora::unicode::BLOCK_SIZE>;
  std::vector<Block> blocks;
  std::map<Block, std::uint16_t> seen;
  std::vector<std::uint16_t> index;
  for (UChar32 start = 0; start <= 0x10FFFF; start += velmora::unicode::BLOCK_SIZE) {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = value_of(start + static_cast<UChar32>(i));
    auto [it, fresh] = seen.emplace(block, static_cast<std::uint16_t>(blocks.size()));
    if (fresh) blocks.push_back(block);
    index.push_back(it->second);
  }
  out << "\nconst std::uint16_t " << index_name << "[" << index.size() << "] = {";
  for (std::size_t i = 0; i < index.size(); ++i) out << (i % 32 == 0 ? "\n" : "") << index[i] << ',';
  out << "\n};\n\nconst std::uint8_t " << blocks_name << "[][BLOCK_SIZE] = {\n";
  for (const Block& block : blocks) {
    out << "{";
    for (std::uint8_t value : block) out << int(value) << ',';
    out << "},\n";
  }
  out << "};\n";
}

std::uint8_t normalization_class_of(UChar32 c) {
  if (const auto ccc = u_getCombiningClass(c); ccc != 0) return ccc;
  const bool yes = u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) == UNORM_YES;
  return yes ? velmora::unicode::STABLE_STARTER : velmora::unicode::CHANGING_STARTER;
}

void write_normalization_tables(std::ostream& out) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));

  write_block_table(out, "NORMALIZATION_BLOCK_INDEX", "NORMALIZATION_BLOCKS", normalization_class_of);

  std::u32string decomposed;
  out << "\nconst Decomposition FULL_DECOMPOSITIONS[] = {";
  int column = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    icu::UnicodeString mapping;
    if (is_hangul_syllable(c) || !nfd->getDecomposition(c, mapping)) continue;
    const std::u32string full = code_points_of(mapping);
    if (decomposed.size() + full.size() > UINT16_MAX || full.size() > UINT8_MAX) {
      throw std::runtime_error("decomposition table outgrows its offsets");
    }
    out << (column++ % 6 == 0 ? "\n" : " ") << '{' << hex(c) << ',' << decomposed.size() << ',' << full.size() << "},";
    decomposed += full;
  }
  out << "\n};\nconst std::span<const Decomposition> DECOMPOSITIONS(FULL_DECOMPOSITIONS);\n";
  out << "\nconst char32_t DECOMPOSED_CODE_POINTS[] = {";
  for (std::size_t i = 0; i < decomposed.size(); ++i) out << (i % 12 == 0 ? "\n" : " ") << hex(decomposed[i]) << ',';
  out << "\n};\nconst std::span<const char32_t> DECOMPOSED(DECOMPOSED_CODE_POINTS);\n";

  // A primary composite is a code point whose one-step mapping is a pair that ICU composes back to it.
  std::vector<std::array<UChar32, 3>> compositions;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    icu::UnicodeString raw;
    if (is_hangul_syllable(c) || !nfc->getRawDecomposition(c, raw) || raw.countChar32() != 2) continue;
    const UChar32 first = raw.char32At(0), second = raw.char32At(raw.moveIndex32(0, 1));
    if (nfc->composePair(first, second) == c) compositions.push_back({first, second, c});
  }
  std::sort(compositions.begin(), compositions.end());
  out << "\nconst Composition PRIMARY_COMPOSITES[] = {";
  column = 0;
  for (const auto& [first, second, composite] : compositions) {
    out << (column++ % 6 == 0 ? "\n" : " ") << '{' << hex(first) << ',' << hex(second) << ',' << hex(composite) << "},";
  }
  out << "\n};\nconst std::span<const Composition> COMPOSITIONS(PRIMARY_COMPOSITES);\n";
}

// Windows-1256, the encoding older Persian files were saved in: the code point of each byte from 0x80.
void write_windows_1256(std::ostream& out) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1256", &status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  out << "\nconst char16_t WINDOWS_1256_HIGH[128] = {";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char in = static_cast<char>(byte);
    UChar unit = 0;
    status = U_ZERO_ERROR;
    if (ucnv_toUChars(converter, &unit, 1, &in, 1, &status) != 1 || U_FAILURE(status))
      throw std::runtime_error("windows-1256 leaves a byte without a character");
    out << ((byte - 0x80) % 12 == 0 ? "\n" : " ") << hex(unit) << ',';
  }
  out << "\n};\n";
  ucnv_close(converter);
}

// The Arabic presentation forms and ligatures as the letters they stand for (their full compatibility
// decomposition), for the commands that read a text copied from a PDF or an old file.
void write_arabic_compatibility(std::ostream& out) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  std::u32string letters;
  out << "\nconst Decomposition ARABIC_COMPATIBILITY_FORMS[] = {";
  int column = 0;
  for (const auto& [first, last] : {std::pair<UChar32, UChar32>{0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}) {
    for (UChar32 c = first; c <= last; ++c) {
      icu::UnicodeString mapping;
      if (!nfkd->getDecomposition(c, mapping)) continue;
      const std::u32string full = code_points_of(mapping);
      if (letters.size() + full.size() > UINT16_MAX || full.size() > UINT8_MAX)
        throw std::runtime_error("compatibility table outgrows its offsets");
      out << (column++ % 6 == 0 ? "\n" : " ") << '{' << hex(c) << ',' << letters.size() << ',' << full.size() << "},";
      letters += full;
    }
  }
  out << "\n};\nconst std::span<const Decomposition> ARABIC_COMPATIBILITY(ARABIC_COMPATIBILITY_FORMS);\n";
  out << "\nconst char32_t ARABIC_COMPATIBILITY_CODE_POINTS[] = {";
  for (std::size_t i = 0; i < letters.size(); ++i) out << (i % 12 == 0 ? "\n" : " ") << hex(letters[i]) << ',';
  out << "\n};\nconst std::span<const char32_t> ARABIC_COMPATIBILITY_LETTERS(ARABIC_COMPATIBILITY_CODE_POINTS);\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmora_unicode_tables_tool OUTPUT.cpp\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  UVersionInfo unicode{};
  u_getUnicodeVersion(unicode);
  char version[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(unicode, version);
  out << "// Generated by velmora_unicode_tables_tool from ICU's Unicode " << version << " data; do not edit.\n"
      << "#include \"support/unicode_tables.hpp\"\n"
      << "#include \"support/unicode_properties.hpp\"\n\nnamespace velmora::unicode::detail {\n";
  write_block_table(out, "BLOCK_INDEX", "BLOCKS", flags_of);
  write_normalization_tables(out);
  write_arabic_compatibility(out);
  write_windows_1256(out);
  out << "\n}  // namespace velmora::unicode::detail\n";
  return out.good() ? 0 : 1;
}
