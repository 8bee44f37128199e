// The search by value: the fixture Quran's basmala, marks counted by the rules, every hit of generated texts
// against a count of each candidate's own letters, pages, ranges, the offsets the page highlights by, and
// the dotted letters.
#include "texts/value_search.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "abjad/rule_set.hpp"
#include "fixture_texts.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

ParsedText parsed(std::string_view text) {
  Result<ParsedText> result = parse_text(text);
  EXPECT_TRUE(result) << result.error();
  return std::move(result).value();
}

ValueHits search(const ParsedText& text, const CompiledRules& rules, std::uint64_t from, std::uint64_t to,
                 SearchUnit unit, std::uint32_t max_words, std::size_t offset = 0, std::size_t limit = 1'000'000) {
  const WordValues values(text, rules);
  return find_values(text, values, {from, to, unit, max_words, offset, limit});
}

TEST(ValueSearch, TheBasmalaOfTheFixtureQuranIs786AndComesFirstAsAWholeVerse) {
  const ParsedText quran = parsed(test::quran_sample());
  const ValueHits hits = search(quran, default_compiled_rules(), 786, 786, SearchUnit::run, 4);
  ASSERT_GE(hits.total, 1u);
  const nlohmann::json first = hit_json(quran, hits.page.front());
  EXPECT_EQ(first.at("ref"), "1:1");
  EXPECT_EQ(first.at("kind"), "verse");
  EXPECT_EQ(first.at("text"), "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
  EXPECT_EQ(first.at("at").at("suraName"), "الفاتحة");
  // Written without marks and with the Persian ye, it counts the same.
  const ParsedText plain = parsed("بسم الله الرحمن الرحیم\n");
  EXPECT_EQ(search(plain, default_compiled_rules(), 786, 786, SearchUnit::verse, 4).total, 1u);
}

TEST(ValueSearch, MarksAndSmallLettersStayAsWrittenAndCountAsTheRulesSay) {
  RuleSet counting_dagger = kabir_rules();
  counting_dagger.name = "الف کوچک";
  counting_dagger.options.dagger_alef = DaggerAlef::as_alef;
  const CompiledRules with_dagger(counting_dagger);
  const struct {
    std::string_view word;
    std::uint64_t by_default;
    std::uint64_t with_dagger;
  } cases[] = {
      {"الرَّحْمَٰنِ", 329, 330},                 // the dagger alif
      {"ٱلرَّحْمَٰنِ", 329, 330},                 // and the alef wasla, an alef
      {"الرحمن", 329, 329}, {"ﷲ", 66, 66},  // a ligature reads as its letters
      {"ﺍﻟﺮﺣﻤﻦ", 329, 329},                 // presentation forms too
  };
  for (const auto& c : cases) {
    const ParsedText text = parsed(std::string(c.word) + "\n");
    for (const auto& [rules, want] :
         {std::pair{&default_compiled_rules(), c.by_default}, {&with_dagger, c.with_dagger}}) {
      const ValueHits hits = search(text, *rules, want, want, SearchUnit::word, 1);
      ASSERT_EQ(hits.total, 1u) << c.word;
      EXPECT_EQ(hit_json(text, hits.page[0]).at("text"), c.word);
    }
  }
}

// A generated text of poems and lines: words with marks, forms, joiners and Persian letters, laid out with
// tabs, stars, blank lines and headings.
std::string generated_text(std::mt19937& random) {
  static const std::vector<std::string> words = {"بِسْمِ", "اللَّهِ",  "الرَّحْمَٰنِ", "گل",    "می‌رود",
                                                 "ﷲ",   "خاک",   "مصلی",   "ٱلْحَمْدُ", "ة",
                                                 "آب",  "پژوهش", "ﺍﻟﺮﺣﻤﻦ", "«دل»",  "ئ",
                                                 "ؤ",   "ء",     "چو",     "۱۲",    "x"};
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::string text;
  const std::size_t lines = 1 + pick(25);
  for (std::size_t l = 0; l < lines; ++l) {
    switch (pick(8)) {
      case 0: text += "\n"; continue;
      case 1: text += "غزل " + std::to_string(l) + "\n"; continue;
      default: break;
    }
    const std::size_t parts = 1 + pick(2);
    for (std::size_t p = 0; p < parts; ++p) {
      if (p > 0) text += pick(2) ? "\t" : " * ";
      const std::size_t count = 3 + pick(6);
      for (std::size_t w = 0; w < count; ++w) text += (w ? " " : "") + words[pick(words.size())];
    }
    text += "\n";
  }
  return text;
}

using Found = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string>;  // verse, first, end, kind

// Every candidate counted by itself: the rules' total of its own letters as written.
std::set<Found> expected_hits(const ParsedText& text, const CompiledRules& rules, std::uint64_t from, std::uint64_t to,
                              SearchUnit unit, std::uint32_t max_words) {
  std::set<Found> found;
  std::vector<WordSpan> words;
  for (std::size_t v = 0; v < text.verses.size(); ++v)
    for (const WordSpan& span : text.verse_words(v)) words.push_back(span);
  EXPECT_EQ(words.size(), text.word_count());
  const auto value = [&](std::uint32_t first, std::uint32_t end) {
    return rules.total(decode_utf8(text.body.substr(words[first].begin, words[end - 1].end - words[first].begin)));
  };
  const auto in_range = [&](std::uint64_t v) { return v >= from && v <= to; };
  for (std::uint32_t v = 0; v < text.verses.size(); ++v) {
    const std::uint32_t first_part = text.verses[v].first_part;
    const std::size_t parts = text.parts_of(v);
    const std::uint32_t verse_first = text.part_words[first_part];
    const std::uint32_t verse_end = text.part_words[first_part + parts];
    if (unit != SearchUnit::word && in_range(value(verse_first, verse_end)))
      found.emplace(v, verse_first, verse_end, "verse");
    for (std::uint32_t p = first_part; p < first_part + parts; ++p) {
      const std::uint32_t b = text.part_words[p];
      const std::uint32_t e = text.part_words[p + 1];
      if (unit != SearchUnit::word && parts > 1 && in_range(value(b, e))) found.emplace(v, b, e, "hemistich");
      if (unit == SearchUnit::verse) continue;
      const std::uint32_t longest = unit == SearchUnit::word ? 1 : max_words;
      for (std::uint32_t i = b; i < e; ++i)
        for (std::uint32_t j = i + 1; j <= std::min(e, i + longest); ++j)
          if (in_range(value(i, j)) && !(unit == SearchUnit::run && i == b && j == e)) found.emplace(v, i, j, "words");
    }
  }
  return found;
}

TEST(ValueSearch, EveryHitOfGeneratedTextsIsWhatItsOwnLettersCountAndNoneIsMissed) {
  std::mt19937 random(20270103);
  const CompiledRules dotted(default_rules(), LetterSet::dotted);
  std::vector<const CompiledRules*> all_rules{&dotted};
  for (const Preset& preset : PRESETS) all_rules.push_back(&compiled_preset(preset));
  for (int round = 0; round < 60; ++round) {
    const std::string source = generated_text(random);
    const Result<ParsedText> text = parse_text(source);
    if (!text) continue;
    const CompiledRules& rules = *all_rules[round % all_rules.size()];
    const WordValues values(text.value(), rules);
    // A range around a value that is there, so that hits are found.
    const std::uint64_t some = values[0];
    const std::uint64_t from = round % 3 == 0 ? some : (some > 200 ? some - 200 : 1);
    const std::uint64_t to = round % 3 == 0 ? some : some + 400;
    for (const SearchUnit unit : {SearchUnit::word, SearchUnit::run, SearchUnit::verse}) {
      const std::uint32_t max_words = 1 + round % 5;
      const ValueHits hits = find_values(text.value(), values, {from, to, unit, max_words, 0, 1'000'000});
      std::set<Found> got;
      for (const ValueHit& hit : hits.page) {
        got.emplace(hit.verse, hit.first, hit.end, VALUE_HIT_KIND_KEYS[static_cast<std::size_t>(hit.kind)]);
        EXPECT_GE(hit.value, from);
        EXPECT_LE(hit.value, to);
      }
      EXPECT_EQ(hits.total, hits.page.size());
      EXPECT_EQ(got.size(), hits.page.size()) << "a hit listed twice";
      EXPECT_EQ(got, expected_hits(text.value(), rules, from, to, unit, max_words)) << source;
      // In the text's order, a verse before its hemistichs before its runs.
      for (std::size_t k = 1; k < hits.page.size(); ++k) {
        const ValueHit& a = hits.page[k - 1];
        const ValueHit& b = hits.page[k];
        EXPECT_TRUE(a.verse < b.verse || (a.verse == b.verse && a.kind <= b.kind)) << source;
      }
      // Pages of any size put together are the whole list.
      const std::size_t limit = 1 + round % 4;
      std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> paged;
      for (std::size_t offset = 0; offset < hits.total + limit; offset += limit) {
        const ValueHits page = find_values(text.value(), values, {from, to, unit, max_words, offset, limit});
        EXPECT_EQ(page.total, hits.total);
        for (const ValueHit& hit : page.page) paged.emplace_back(hit.verse, hit.first, hit.end);
      }
      ASSERT_EQ(paged.size(), hits.page.size());
      for (std::size_t k = 0; k < paged.size(); ++k)
        EXPECT_EQ(paged[k], std::make_tuple(hits.page[k].verse, hits.page[k].first, hits.page[k].end));
    }
  }
}

TEST(ValueSearch, ARangeFindsWhatItsValuesFindOneByOne) {
  const ParsedText quran = parsed(test::quran_sample());
  std::size_t one_by_one = 0;
  for (std::uint64_t v = 700; v <= 800; ++v)
    one_by_one += search(quran, default_compiled_rules(), v, v, SearchUnit::run, 4).total;
  EXPECT_EQ(search(quran, default_compiled_rules(), 700, 800, SearchUnit::run, 4).total, one_by_one);
  EXPECT_GT(one_by_one, 1u);
  EXPECT_EQ(search(quran, default_compiled_rules(), 800, 700, SearchUnit::run, 4).total, 0u);
}

TEST(ValueSearch, AWordWorthMoreThanASearchCanAskForMatchesNothing) {
  // 4294968 × 1000 + 80 + 2 = 2^32 + 786: kept in 32 bits as it is, it would pass for 786.
  std::string word;
  for (int i = 0; i < 4294968; ++i) word += "غ";
  const ParsedText text = parsed(word + "فب بسم الله الرحمن الرحیم\n");
  EXPECT_EQ(search(text, default_compiled_rules(), 786, 786, SearchUnit::word, 1).total, 0u);
  EXPECT_EQ(search(text, default_compiled_rules(), 1, TEXT_SEARCH_MAX_VALUE, SearchUnit::word, 1).total, 4u);
  EXPECT_EQ(search(text, default_compiled_rules(), 786, 786, SearchUnit::run, 4).total, 1u);
}

std::u16string utf16(std::string_view utf8) {
  std::u16string out;
  for (const char32_t c : decode_utf8(utf8)) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

TEST(ValueSearch, AHitsOffsetsAreWhereItsTextLiesInItsVerseInTheUnitsOfThePagesStrings) {
  // An emoji (two UTF-16 units) and Latin letters before the words, and a couplet on two lines.
  const ParsedText text = parsed("غزل\n🌹 abc گل و بلبل در باغ\nخاک مصلی شد گواه ما\n");
  const ValueHits hits = search(text, default_compiled_rules(), 1, 100000, SearchUnit::run, 3);
  ASSERT_GT(hits.total, 10u);
  for (const ValueHit& hit : hits.page) {
    const nlohmann::json json = hit_json(text, hit);
    const std::u16string verse = utf16(json.at("verse").get<std::string>());
    const auto begin = json.at("begin").get<std::size_t>();
    const auto end = json.at("end").get<std::size_t>();
    ASSERT_LE(end, verse.size());
    EXPECT_EQ(verse.substr(begin, end - begin), utf16(json.at("text").get<std::string>())) << json.dump();
  }
}

// Texts of the pieces that decide a layout, in any order: whatever is read holds together, and every hit
// shows its own words.
TEST(ValueSearch, AnyTextReadHoldsTogetherAndEveryHitShowsItsOwnWords) {
  static const std::vector<std::string> pieces = {"|", "1",      "12", "#", "\n",  "\n",  "\r",   "\t",
                                                  " ", "  ",     "*",  "/", "غزل", "بسم", "الله", "ّ",
                                                  "ٰ",  "\u200c", "۱",  "🌹", "ﷲ",   "x"};
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string source;
    for (int i = 0, n = 1 + static_cast<int>(random() % 60); i < n; ++i) source += pieces[random() % pieces.size()];
    const Result<ParsedText> read = parse_text(source);
    if (!read) continue;
    const ParsedText& text = read.value();
    std::size_t words = 0;
    for (std::size_t v = 0; v < text.verses.size(); ++v) {
      const Verse& verse = text.verses[v];
      ASSERT_LE(verse.first_line, verse.last_line) << source;
      ASSERT_GE(text.parts_of(v), 1u) << source;
      if (v > 0) {
        ASSERT_GT(verse.first_line, text.verses[v - 1].last_line) << source;
      }
      for (std::size_t line = verse.first_line; line <= verse.last_line; ++line)
        EXPECT_EQ(text.verse_at_line(line), v) << source;
      const std::size_t own = text.part_words[verse.first_part + text.parts_of(v)] - text.part_words[verse.first_part];
      EXPECT_EQ(text.verse_words(v).size(), own) << source;
      EXPECT_GT(own, 0u) << source;
      words += own;
      const std::optional<std::size_t> found = find_reference(text, reference_of(text, v));
      ASSERT_TRUE(found) << source;
      EXPECT_EQ(reference_of(text, *found), reference_of(text, v)) << source;
    }
    EXPECT_EQ(words, text.word_count()) << source;
    for (const SearchUnit unit : {SearchUnit::word, SearchUnit::run, SearchUnit::verse}) {
      const ValueHits hits = search(text, default_compiled_rules(), 0, TEXT_SEARCH_MAX_VALUE, unit, 3);
      for (const ValueHit& hit : hits.page) {
        const nlohmann::json json = hit_json(text, hit);
        const std::u16string verse = utf16(json.at("verse").get<std::string>());
        const auto begin = json.at("begin").get<std::size_t>();
        const auto end = json.at("end").get<std::size_t>();
        ASSERT_LE(begin, end) << source;
        ASSERT_LE(end, verse.size()) << source;
        EXPECT_EQ(verse.substr(begin, end - begin), utf16(json.at("text").get<std::string>())) << source;
      }
    }
  }
}

TEST(ValueSearch, TheDottedLettersAloneCountAsTheirTotalSays) {
  const ParsedText quran = parsed(test::quran_sample());
  const CompiledRules dotted(default_rules(), LetterSet::dotted);
  const WordValues values(quran, dotted);
  for (std::size_t v = 0; v < quran.verses.size(); ++v) {
    const std::uint32_t first_part = quran.verses[v].first_part;
    std::uint64_t got = 0;
    for (std::uint32_t w = quran.part_words[first_part]; w < quran.part_words[first_part + 1]; ++w) got += values[w];
    EXPECT_EQ(got, dotted_totals(default_compiled_rules(), decode_utf8(quran.verse_text(v))).dotted) << v;
  }
}

}  // namespace
}  // namespace velmora
