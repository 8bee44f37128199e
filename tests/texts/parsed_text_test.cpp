// How a file is read: a Quran's lines and references, poems parted by blank and heading lines with their
// couplets, a text of lines, and what holds no text.
#include "texts/parsed_text.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <tuple>
#include <vector>

#include "fixture_texts.hpp"
#include "texts/sura_names.hpp"

namespace velmora {
namespace {

using test::divan_sample;
using test::quran_sample;

ParsedText parsed(std::string_view text) {
  Result<ParsedText> result = parse_text(text);
  EXPECT_TRUE(result) << result.error();
  return std::move(result).value();
}

std::vector<std::string> references(const ParsedText& text) {
  std::vector<std::string> refs;
  for (std::size_t v = 0; v < text.verses.size(); ++v) refs.push_back(reference_of(text, v));
  return refs;
}

TEST(QuranText, EachVerseCarriesItsSuraAndVerseAndCommentsAndBlankLinesAreNone) {
  const ParsedText text = parsed(quran_sample());
  EXPECT_EQ(text.kind, TextKind::quran);
  EXPECT_EQ(references(text), (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "112:1",
                                                        "112:2", "112:3", "112:4"}));
  // The basmala is sura 1's first verse, with its marks as written and nothing of "1|1|".
  EXPECT_EQ(text.verse_text(0), "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
  EXPECT_EQ(text.verses[0].first_line, 2u);  // the comment is line 1
  const nlohmann::json place = place_of(text, 7);
  EXPECT_EQ(place, (nlohmann::json{{"line", 10}, {"sura", 112}, {"verse", 1}, {"suraName", "الإخلاص"}}));
  EXPECT_EQ(text.verse_text(7), "قُلْ هُوَ اللَّهُ أَحَدٌ");
}

TEST(QuranText, TheSuraTableNamesAllHundredAndFourteen) {
  EXPECT_EQ(sura_name(1), "الفاتحة");
  EXPECT_EQ(sura_name(2), "البقرة");
  EXPECT_EQ(sura_name(36), "يس");
  EXPECT_EQ(sura_name(112), "الإخلاص");
  EXPECT_EQ(sura_name(114), "الناس");
  EXPECT_EQ(sura_name(0), "");
  EXPECT_EQ(sura_name(115), "");
  for (const std::string_view name : SURA_NAMES) EXPECT_FALSE(name.empty());
  // Each name once: a line shifted in the table would repeat or drop one.
  std::vector<std::string_view> sorted(SURA_NAMES.begin(), SURA_NAMES.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// A byte-order mark kept before the first line is no part of it; no sura 115 or 0, no verse 0, and the
// form's digits are ASCII.
TEST(QuranText, ALineOfAnotherFormMakesTheFileAnotherKind) {
  const struct {
    std::string text;
    bool quran;
  } cases[] = {
      {"1|1|بسم الله\n2|1|الم\n", true},
      {"# only a comment\n\n1|1|بسم الله\n", true},
      {" 1 | 2 |الحمد لله\n", true},
      {"\xEF\xBB\xBF"
       "1|1|بسم الله\n",
       true},
      {"1|1|بسم الله\nسطری دیگر از متنی دیگر\n", false},
      {"115|1|بسم الله\n", false},
      {"0|1|بسم الله\n", false},
      {"1|0|بسم الله\n", false},
      {"۱|۱|بسم الله\n", false},
      {"a|1|بسم الله\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text).kind == TextKind::quran, c.quran) << c.text;
  // A line of one or two words alone heads nothing: it is the text's one line.
  EXPECT_EQ(parsed("غزل ۱۲\n").kind, TextKind::lines);
}

// "sura|verse|" with nothing or only digits after it keeps the file a Quran but names no verse.
TEST(QuranText, ALineOfTheFormWithoutAWordIsNoVerse) {
  const ParsedText text = parsed("1|1|بسم الله\n1|2|  \n1|3|۱۲۳\n1|4|الحمد لله\n");
  EXPECT_EQ(text.kind, TextKind::quran);
  EXPECT_EQ(references(text), (std::vector<std::string>{"1:1", "1:4"}));
  EXPECT_EQ(find_reference(text, "1:2"), std::nullopt);
  EXPECT_EQ(text.verse_at_line(3), std::nullopt);
}

TEST(QuranText, EveryReferenceFindsItsVerseAndNoOtherReferenceFindsOne) {
  const ParsedText text = parsed(quran_sample());
  for (std::size_t v = 0; v < text.verses.size(); ++v)
    EXPECT_EQ(find_reference(text, reference_of(text, v)), v) << reference_of(text, v);
  EXPECT_EQ(find_reference(text, " ۱۱۲:۳ "), 9u);
  EXPECT_EQ(find_reference(text, "١١٢:٣"), 9u);
  for (const std::string_view outside : {"1:8", "113:1", "0:1", "2:1", "1", "1:", ":1", "1:1:1", "a:b", "", "-1:1"})
    EXPECT_EQ(find_reference(text, outside), std::nullopt) << outside;
}

// (first line, last line, poem, couplet, hemistichs) of every verse.
using Layout = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::size_t>>;
Layout layout_of(const ParsedText& text) {
  Layout layout;
  for (std::size_t v = 0; v < text.verses.size(); ++v) {
    const Verse& verse = text.verses[v];
    layout.emplace_back(verse.first_line, verse.last_line, verse.group, verse.number, text.parts_of(v));
  }
  return layout;
}

TEST(Poems, HeadingsAndBlankLinesPartPoemsAndCoupletsAreALineOfTwoOrTwoLinesOfOne) {
  const ParsedText text = parsed(divan_sample());
  EXPECT_EQ(text.kind, TextKind::poems);
  EXPECT_EQ(layout_of(text), (Layout{{2, 2, 1, 1, 2},
                                     {3, 3, 1, 2, 2},
                                     {6, 7, 2, 1, 2},
                                     {8, 9, 2, 2, 2},
                                     {12, 12, 3, 1, 2},
                                     {14, 14, 3, 2, 2},
                                     {15, 15, 3, 3, 1}}));
  EXPECT_EQ(text.headings, (std::vector<std::string>{"غزل ۱", "غزل ۲", "۳"}));
  EXPECT_EQ(references(text), (std::vector<std::string>{"1:1", "1:2", "2:1", "2:2", "3:1", "3:2", "3:3"}));
  EXPECT_EQ(text.verse_text(3), "چو منزل ساخت در آن خاک پاکی\nبجو تاریخش از خاک مصلی");
  EXPECT_EQ(place_of(text, 3, 2),
            (nlohmann::json{{"line", 9}, {"poem", 2}, {"couplet", 2}, {"heading", "غزل ۲"}, {"hemistich", 2}}));
  EXPECT_EQ(place_of(text, 5), (nlohmann::json{{"line", 14}, {"poem", 3}, {"couplet", 2}, {"heading", "۳"}}));
}

TEST(Poems, EachLineBelongsToItsVerseAndHeadingsAndBreaksToNone) {
  const ParsedText text = parsed(divan_sample());
  const std::vector<std::optional<std::size_t>> want = {
      std::nullopt, 0, 1, std::nullopt, std::nullopt, 2, 2, 3, 3, std::nullopt, std::nullopt, 4, std::nullopt, 5, 6};
  ASSERT_EQ(text.line_count(), want.size() + 1);  // the line after the last line feed is empty
  for (std::size_t line = 1; line <= want.size(); ++line) EXPECT_EQ(text.verse_at_line(line), want[line - 1]) << line;
}

TEST(Poems, WithoutHeadingsBlankLinesPartPoemsAndWithThemTheyAreSpacing) {
  const std::string couplets = "یک دو سه چهار\nپنج شش هفت هشت\n\nنه ده یازده دوازده\nالف ب ج د\n";
  EXPECT_EQ(layout_of(parsed(couplets)), (Layout{{1, 2, 1, 1, 2}, {4, 5, 2, 1, 2}}));
  EXPECT_EQ(layout_of(parsed("غزل ۱\n" + couplets + "\nغزل ۲\n" + couplets)),
            (Layout{{2, 3, 1, 1, 2}, {5, 6, 1, 2, 2}, {9, 10, 2, 1, 2}, {12, 13, 2, 2, 2}}));
}

TEST(Poems, AHemistichLeftWithoutItsPairIsACoupletAlone) {
  // Three lines of one hemistich, then a line of two: the third pairs with nothing.
  const ParsedText text = parsed("غزل\nیک دو سه چهار\nپنج شش هفت هشت\nنه ده یازده دوازده\nالف ب ج د\tه و ز ح\n");
  EXPECT_EQ(layout_of(text), (Layout{{2, 3, 1, 1, 2}, {4, 4, 1, 2, 1}, {5, 5, 1, 3, 2}}));
}

// A line of one hemistich heads a poem while it holds at most two words; one of three is a hemistich.
TEST(Poems, ALineOfOneOrTwoWordsHeadsAPoemAndALineOfThreeIsAHemistich) {
  const std::string couplet = "یک دو سه\nچهار پنج شش\n";
  for (const std::string heading : {"رباعیات", "غزل ۱", "غزل دوم"}) {
    const ParsedText text = parsed(heading + "\n" + couplet);
    EXPECT_EQ(text.kind, TextKind::poems) << heading;
    EXPECT_EQ(layout_of(text), (Layout{{2, 3, 1, 1, 2}})) << heading;
    EXPECT_EQ(text.headings, std::vector<std::string>{heading});
  }
}

TEST(Lines, ATextWithoutBreaksOrHeadingsIsReferredToByLineWhateverEndsItsLines) {
  const std::string lines = "سطر نخست از این متن\nسطر دوم از این متن\n\n";
  for (const std::string& ending : {std::string("\n"), std::string("\r\n"), std::string("\r")}) {
    std::string text = std::regex_replace(lines, std::regex("\n"), ending);
    const ParsedText read = parsed(text);
    EXPECT_EQ(read.kind, TextKind::lines);
    EXPECT_EQ(references(read), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(read.verse_text(1), "سطر دوم از این متن");
    EXPECT_EQ(find_reference(read, "2"), 1u);
    EXPECT_EQ(find_reference(read, "3"), std::nullopt);
    EXPECT_EQ(find_reference(read, "1:2"), std::nullopt);
    EXPECT_EQ(place_of(read, 1), (nlohmann::json{{"line", 2}}));
  }
}

// Lines without words before the text are no verse, yet a line keeps its number in the file.
TEST(Lines, ALineIsReferredToByItsNumberInTheFilePastTheEmptyLinesBeforeIt) {
  const struct {
    std::string text;
    std::vector<std::string> refs;
  } cases[] = {
      {"\n\nسطر نخست از این متن\nسطر دوم از این متن\n", {"3", "4"}},
      {"***\n \t\nسطر نخست از این متن\n", {"3"}},
  };
  for (const auto& c : cases) {
    const ParsedText text = parsed(c.text);
    ASSERT_EQ(text.kind, TextKind::lines) << c.text;
    EXPECT_EQ(references(text), c.refs) << c.text;
    EXPECT_EQ(place_of(text, 0), (nlohmann::json{{"line", 3}})) << c.text;
    EXPECT_EQ(find_reference(text, c.refs.front()), 0u) << c.text;
  }
}

TEST(Lines, ATextWithoutAWordOrNotUtf8IsRefused) {
  for (const std::string_view empty : {"", "\n\n", "  \t \n", "۱۲۳ 456\n", "*** / ***", "\xff\xfe"}) {
    const Result<ParsedText> text = parse_text(empty);
    ASSERT_FALSE(text) << empty;
    EXPECT_EQ(text.code(), ErrorCode::invalid_input);
  }
}

}  // namespace
}  // namespace velmora
