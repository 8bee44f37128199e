// Equal-value words and the lookup report, both read straight from the store's maps.
#include "dictionary/ham_abjad.hpp"

#include <algorithm>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"
#include "support/utf8.hpp"

namespace velmora {

std::vector<std::string> ham_abjad(const Dictionary& dictionary, std::string_view word, WordOrder order) {
  const std::u32string letters = normalize_text(word);
  const std::string self = to_utf8(letters);
  const WordList bucket = dictionary.abjad_index.words_of(word_value(letters, AbjadSystem::kabir));

  std::vector<Word> others;
  others.reserve(bucket.size());
  for (const Word w : bucket) {
    if (w.text != self) others.push_back(w);
  }
  // Common words first, when asked, so the limit cuts the rarer ones.
  const bool common_first = order == WordOrder::common;
  const auto before = [&](const Word& a, const Word& b) {
    if (common_first && dictionary.common.holds(a.id) != dictionary.common.holds(b.id))
      return dictionary.common.holds(a.id);
    return text_order(a, b);
  };
  const auto cut = others.begin() + static_cast<std::ptrdiff_t>(std::min(others.size(), HAM_ABJAD_LIMIT));
  std::partial_sort(others.begin(), cut, others.end(), before);
  std::vector<std::string> shown;
  shown.reserve(static_cast<std::size_t>(cut - others.begin()));
  for (auto it = others.begin(); it != cut; ++it) shown.push_back(it->display());
  return shown;
}

std::string dict_lookup(const Dictionary& dictionary, std::string_view word) {
  const std::string self = to_utf8(normalize_text(word));
  ReportWriter report;
  report.linef("واژه: {}", self);
  report.empty_line();

  // Members the word list holds are shown as the list spells them.
  const auto spelled = [&](const std::string& member) {
    const std::optional<std::uint32_t> id = dictionary.words.find(member);
    return id ? dictionary.words[*id].display() : member;
  };
  const auto related = [&](std::string_view heading, std::span<const std::string> members) {
    report.linef("{} ({}):", heading, members.size());
    for (const std::string& member : members) report.linef("  • {}", spelled(member));
    report.empty_line();
  };
  related("مترادف\u200cها", dictionary.synonyms.of(self));
  related("متضاد\u200cها", dictionary.antonyms.of(self));

  const std::span<const SemanticRelation> relations = dictionary.semantic.of(self);
  report.linef("روابط معنایی ({}):", relations.size());
  for (const SemanticRelation& relation : relations.first(std::min(relations.size(), DICT_LOOKUP_SEMANTIC_LIMIT))) {
    report.linef("  • {}{}{}", relation.label, ARROW, spelled(relation.word));
  }
  return std::move(report).take();
}

}  // namespace velmora
