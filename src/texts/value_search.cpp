#include "texts/value_search.hpp"

#include <algorithm>

#include "chronogram/text_scanner.hpp"

namespace velmora {

namespace {

// UTF-16 code units of well-formed UTF-8: one for each lead byte, two for a four-byte character's.
std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char byte : utf8) {
    const auto b = static_cast<unsigned char>(byte);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

class Finder {
 public:
  Finder(const ParsedText& text, const WordValues& values, const ValueQuery& query, ValueHits& hits)
      : text_(text), values_(values), query_(query), hits_(hits) {}

  void verse(std::uint32_t verse) {
    const std::uint32_t first_part = text_.verses[verse].first_part;
    const auto parts = static_cast<std::uint32_t>(text_.parts_of(verse));
    part_values_.clear();
    std::uint64_t verse_value = 0;
    for (std::uint32_t p = first_part; p < first_part + parts; ++p) {
      std::uint64_t value = 0;
      for (std::uint32_t w = text_.part_words[p]; w < text_.part_words[p + 1]; ++w) value += values_[w];
      part_values_.push_back(value);
      verse_value += value;
    }
    if (query_.unit != SearchUnit::word) {
      keep(verse, first_part, text_.part_words[first_part], text_.part_words[first_part + parts], verse_value,
           ValueHitKind::verse);
      if (parts > 1)
        for (std::uint32_t p = first_part; p < first_part + parts; ++p)
          keep(verse, p, text_.part_words[p], text_.part_words[p + 1], part_values_[p - first_part],
               ValueHitKind::hemistich);
    }
    if (query_.unit == SearchUnit::verse) return;
    const std::uint32_t longest = query_.unit == SearchUnit::word ? 1 : query_.max_words;
    for (std::uint32_t p = first_part; p < first_part + parts; ++p) {
      const std::uint32_t part_end = text_.part_words[p + 1];
      const std::uint32_t part_size = part_end - text_.part_words[p];
      for (std::uint32_t i = text_.part_words[p]; i < part_end; ++i) {
        const std::uint32_t last = std::min(part_end, i + longest);
        std::uint64_t value = 0;
        for (std::uint32_t j = i + 1; j <= last; ++j) {
          value += values_[j - 1];
          // The whole hemistich or verse is listed as that already.
          if (query_.unit == SearchUnit::run && j - i == part_size) continue;
          keep(verse, p, i, j, value, ValueHitKind::words);
        }
      }
    }
  }

 private:
  void keep(std::uint32_t verse, std::uint32_t part, std::uint32_t first, std::uint32_t end, std::uint64_t value,
            ValueHitKind kind) {
    if (value - query_.from > query_.to - query_.from) [[likely]]
      return;
    const std::size_t index = hits_.total++;
    if (index >= query_.offset && index - query_.offset < query_.limit)
      hits_.page.push_back({verse, part, first, end, value, kind});
  }

  const ParsedText& text_;
  const WordValues& values_;
  const ValueQuery& query_;
  ValueHits& hits_;
  std::vector<std::uint64_t> part_values_;  // of the verse's hemistichs
};

}  // namespace

WordValues::WordValues(const ParsedText& text, const CompiledRules& rules) {
  values_.reserve(text.word_count());
  const LineSplitter splitter(rules);
  Part part;
  // The verses' lines hold the words in the order parse_text counted them.
  for (const Verse& verse : text.verses)
    for (std::size_t line = verse.first_line; line <= verse.last_line; ++line)
      splitter.split(text.line(line), part, [&](const Part& p) {
        for (const Token& word : p.words)
          values_.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(word.value, UNSEARCHABLE)));
      });
}

ValueHits find_values(const ParsedText& text, const WordValues& values, const ValueQuery& query) {
  ValueHits hits;
  if (query.from > query.to) return hits;
  Finder finder(text, values, query, hits);
  for (std::uint32_t verse = 0; verse < text.verses.size(); ++verse) finder.verse(verse);
  return hits;
}

nlohmann::json hit_json(const ParsedText& text, const ValueHit& hit) {
  const bool inside_hemistich = text.parts_of(hit.verse) > 1 && hit.kind != ValueHitKind::verse;
  const std::string_view verse = text.verse_text(hit.verse);
  const std::size_t verse_at = static_cast<std::size_t>(verse.data() - text.body.data());
  const std::vector<WordSpan> words = text.verse_words(hit.verse);
  const std::uint32_t verse_first = text.part_words[text.verses[hit.verse].first_part];
  const std::size_t begin = words[hit.first - verse_first].begin - verse_at;
  const std::size_t end = words[hit.end - 1 - verse_first].end - verse_at;
  const std::size_t begin_units = utf16_length(verse.substr(0, begin));
  const std::optional<std::size_t> hemistich =
      inside_hemistich ? std::optional<std::size_t>(hit.part - text.verses[hit.verse].first_part + 1) : std::nullopt;
  return {{"ref", reference_of(text, hit.verse)},
          {"at", place_of(text, hit.verse, hemistich)},
          {"kind", VALUE_HIT_KIND_KEYS[static_cast<std::size_t>(hit.kind)]},
          {"text", verse.substr(begin, end - begin)},
          {"verse", verse},
          {"begin", begin_units},
          {"end", begin_units + utf16_length(verse.substr(begin, end - begin))},
          {"value", hit.value}};
}

}  // namespace velmora
