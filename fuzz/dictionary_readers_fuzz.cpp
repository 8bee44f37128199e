// Fuzzes the dictionary's file readers: random words.txt, synonym/antonym JSON and farsnet bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  FuzzedDataProvider input(data, size);
  const std::string words = input.ConsumeRandomLengthString(4096);
  const bool with_synonyms = input.ConsumeBool();
  const std::string synonyms = input.ConsumeRandomLengthString(4096);
  const bool with_antonyms = input.ConsumeBool();
  const std::string antonyms = input.ConsumeRandomLengthString(4096);
  std::vector<FarsnetFile> farsnet;
  while (input.remaining_bytes() > 0 && farsnet.size() < 3) {
    FarsnetFile file;
    file.name = input.ConsumeRandomLengthString(32);
    file.bytes = input.ConsumeRandomLengthString(4096);
    farsnet.push_back(std::move(file));
  }
  const auto dictionary = build_dictionary(
      DictionarySources{words, with_synonyms ? std::optional<std::string_view>(synonyms) : std::nullopt,
                        with_antonyms ? std::optional<std::string_view>(antonyms) : std::nullopt, std::move(farsnet)});
  if (!dictionary) std::abort();

  // The store's own promises: every word is found, stored normalised with its kabir value, and
  // the index lists each word of non-zero value once under that value, values ascending.
  std::size_t indexed = 0;
  for (const Word& word : dictionary->words) {
    if (!dictionary->contains(word.text)) std::abort();
    if (normalize_text(word.text) != word.letters) std::abort();
    if (word_value(word.letters, AbjadSystem::kabir) != word.kabir) std::abort();
    if (word.kabir != 0) ++indexed;
  }
  std::size_t listed = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < dictionary->abjad_index.group_count(); ++i) {
    const ValueGroup group = dictionary->abjad_index.group(i);
    if (i > 0 && group.value <= previous) std::abort();
    previous = group.value;
    for (const Word& word : group.words) {
      if (word.kabir != group.value) std::abort();
      ++listed;
    }
  }
  if (listed != indexed) std::abort();
  return 0;
}
