// Equal-value words and the lookup report, both read straight from the store's maps.
#include "dictionary/ham_abjad.hpp"

#include <algorithm>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"

namespace velmora {

std::vector<std::string> ham_abjad(const Dictionary& dictionary, std::string_view word) {
  const std::u32string letters = normalize_text(word);
  const std::string self = to_utf8(letters);
  const WordList bucket = dictionary.abjad_index.words_of(word_value(letters, AbjadSystem::kabir));

  std::vector<std::string_view> others;
  others.reserve(bucket.size());
  for (const Word w : bucket) {
    if (w.text != self) others.push_back(w.text);
  }
  // string_view compares bytes as unsigned, which is code point order for UTF-8.
  const auto cut = others.begin() + static_cast<std::ptrdiff_t>(std::min(others.size(), HAM_ABJAD_LIMIT));
  std::partial_sort(others.begin(), cut, others.end());
  return std::vector<std::string>(others.begin(), cut);
}

std::string dict_lookup(const Dictionary& dictionary, std::string_view word) {
  const std::string self = to_utf8(normalize_text(word));
  ReportWriter report;
  report.linef("واژه: {}", self);
  report.empty_line();

  const auto related = [&](std::string_view heading, std::span<const std::string> members) {
    report.linef("{} ({}):", heading, members.size());
    for (const std::string& member : members) report.linef("  • {}", member);
    report.empty_line();
  };
  related("مترادف\u200cها", dictionary.synonyms.of(self));
  related("متضاد\u200cها", dictionary.antonyms.of(self));

  const std::span<const SemanticRelation> relations = dictionary.semantic.of(self);
  report.linef("روابط معنایی ({}):", relations.size());
  for (const SemanticRelation& relation : relations.first(std::min(relations.size(), DICT_LOOKUP_SEMANTIC_LIMIT))) {
    report.linef("  • {}{}{}", relation.label, ARROW, relation.word);
  }
  return std::move(report).take();
}

}  // namespace velmora
