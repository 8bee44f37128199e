// Tests for the word store built from file contents: the word rules, the index, the optional files and sharing.
#include "dictionary/shared_dictionary.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/displayed_word.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

std::vector<std::string> texts(const auto& range) {
  std::vector<std::string> out;
  for (const Word& word : range) out.emplace_back(word.text);
  return out;
}

// Every stored value must agree with the letter core, and the index must hold each word exactly once,
// in ascending groups with first-appearance order inside each.
TEST(AbjadIndex, MatchesTheLetterCoreAndIsOrdered) {
  const std::string words = "محمد\nعلی\nپدر\nآب\nگل\nكتاب\nحسن\nبد\nدب\nژاله\nچای\nمؤمنة\nلا\nﻻبد\nمحمد\nداب\n";
  auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  std::size_t listed = 0;
  std::uint32_t previous = 0;
  for (const ValueGroup& group : dictionary->abjad_index.groups()) {
    EXPECT_GT(group.value, previous);
    previous = group.value;
    std::int64_t previous_id = -1;
    for (const Word& word : group.words) {
      EXPECT_EQ(word.kabir, group.value);
      EXPECT_GT(static_cast<std::int64_t>(word.id), previous_id);
      previous_id = word.id;
      ++listed;
    }
  }
  EXPECT_EQ(listed, dictionary->word_count());
  for (const Word& word : dictionary->words) {
    const std::u32string expected = normalize_text(word.text);
    EXPECT_EQ(std::u32string(word.letters), expected);
    EXPECT_EQ(word.kabir, word_value(expected, AbjadSystem::kabir)) << word.text;
    EXPECT_TRUE(dictionary->words.contains(word.letters));
    EXPECT_EQ(dictionary->words.find(word.text), word.id);
  }
  EXPECT_EQ(texts(dictionary->abjad_index.words_of(6)), (std::vector<std::string>{"بد", "دب"}));
  EXPECT_EQ(texts(dictionary->abjad_index.words_of(92)), std::vector<std::string>{"محمد"});
  EXPECT_TRUE(dictionary->contains("مومنه"));
  EXPECT_TRUE(dictionary->contains("لبد"));    // the lam-alef ligature folds to lam alone
  EXPECT_FALSE(dictionary->contains("كتاب"));  // callers pass normalised text
  EXPECT_FALSE(dictionary->contains("محم"));
  EXPECT_FALSE(dictionary->words.contains(std::u32string_view(U"\U0010FFFF\U0010FFFF")));
}

// The largest group kept from the build is the first of the most words, as a walk over the groups finds it.
TEST(AbjadIndex, LargestGroupIsTheFirstWithTheMostWords) {
  struct Case {
    std::string words;
    std::uint32_t value;  // of the largest group
  };
  const Case cases[] = {
      {"اب\nبا\nبد\nدب\n", 3},              // 3 and 6 tie with two words each: the first
      {"بد\nاب\nدب\nبا\nداا\n", 6},         // 6 has three (داا is 4+1+1)
      {"محمد\n", 92},                       // one group
      {"اب\nبد\nدب\nبا\nجج\nهب\nبه\n", 6},  // 3 has two, 6 three (جج is 6), 7 two
  };
  for (const Case& c : cases) {
    const auto dictionary = build_dictionary(DictionarySources{c.words, {}, {}, {}});
    const AbjadIndex& index = dictionary->abjad_index;
    ASSERT_GT(index.group_count(), 0u) << c.words;
    EXPECT_EQ(index.group(index.largest_group()).value, c.value) << c.words;
    for (std::size_t i = 0; i < index.group_count(); ++i) {
      if (i < index.largest_group()) {
        EXPECT_LT(index.group(i).words.size(), index.group(index.largest_group()).words.size()) << c.words;
      } else {
        EXPECT_LE(index.group(i).words.size(), index.group(index.largest_group()).words.size()) << c.words;
      }
    }
  }
  EXPECT_EQ(build_dictionary(DictionarySources{"abc\n", {}, {}, {}})->abjad_index.largest_group(), 0u);
}

TEST(WordSet, LetterMasksNameTheAbjadLettersAndFlagTheRest) {
  const auto dictionary = build_dictionary(DictionarySources{"بد\nآب\nغغا\nپدر\n", {}, {}, {}});
  const WordSet& words = dictionary->words;
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words.letter_mask(0), (1u << 1) | (1u << 3));                  // ب د
  EXPECT_EQ(words.letter_mask(1), (1u << 1) | WordSet::OTHER_LETTER_BIT);  // آ is no abjad letter of its own
  EXPECT_EQ(words.letter_mask(2), (1u << 27) | 1u);                        // غ ا
  EXPECT_EQ(words.letter_mask(3), (1u << 3) | (1u << 19) | WordSet::OTHER_LETTER_BIT);
}

// The suffix scan reads the words' last bytes in blocks of eight; whatever the block boundaries, it
// must visit exactly the words a plain ends_with finds, in id order.
TEST(WordSet, SuffixScanVisitsExactlyTheWordsEndingSo) {
  std::string words;
  for (const char* word :
       {"کتاب", "آب",   "باب",  "سبب", "بد",  "لب",   "طبیب", "حبیب", "ادیب", "جیب",  "سیب", "غیب", "کاب",
        "عجیب", "نصیب", "رقیب", "خوب", "چوب", "آشوب", "تب",   "شب",   "اسب",  "زینب", "ادب", "مکتب"}) {
    words += std::string(word) + "\n";
  }
  auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  ASSERT_EQ(dictionary->word_count() % 8, 1u) << "a last, partial block";
  for (const std::string suffix : {"ب", "یب", "وب", "زینب", "آب", "مکتب", "ادیب", "بب", "ن", "", "\xa8"}) {
    std::vector<std::uint32_t> expected;
    for (const Word& word : dictionary->words)
      if (word.text.ends_with(suffix)) expected.push_back(word.id);
    std::vector<std::uint32_t> visited;
    dictionary->words.for_each_ending_with(suffix, [&](std::uint32_t id) { visited.push_back(id); });
    EXPECT_EQ(visited, expected) << suffix;
  }
}

// The letter scan tests masks eight at a time; whatever the block boundaries, it must visit exactly the
// words whose mask shares no bit with the one asked for, in id order: single hits, whole blocks, none.
TEST(WordSet, LetterScanVisitsExactlyTheWordsWithoutThoseLetters) {
  std::string words;
  for (const char* word : {"بد",  "دب",   "اب",   "باب", "ججج", "دد",  "آب",   "بابا", "دال", "جد", "ب",
                           "هوز", "حطی",  "کلم",  "سعف", "صقر", "شتث", "خذض",  "ظغ",   "پدر", "گل", "اد",
                           "با",  "بادا", "جاده", "داد", "ده",  "زر",  "ژاله", "تا",   "تب",  "مه", "نه"}) {
    words += std::string(word) + "\n";
  }
  auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  const WordSet& set = dictionary->words;
  ASSERT_NE(set.size() % 8, 0u) << "a last, partial block";
  const std::uint32_t all = (1u << 28) - 1;
  for (const std::uint32_t bag : {0u, all, 0b1111u, 0b1011u, 0b0011u, 0b1u, 1u << 27, all & ~(1u << 1)}) {
    const std::uint32_t missing = (all & ~bag) | WordSet::OTHER_LETTER_BIT;
    for (const std::uint32_t mask : {missing, missing & ~WordSet::OTHER_LETTER_BIT, 0u}) {
      std::vector<std::uint32_t> expected;
      for (std::uint32_t id = 0; id < set.size(); ++id)
        if ((set.letter_mask(id) & mask) == 0) expected.push_back(id);
      std::vector<std::uint32_t> visited;
      set.for_each_without_letters(mask, [&](std::uint32_t id) { visited.push_back(id); });
      EXPECT_EQ(visited, expected) << std::hex << mask;
    }
  }
}

// A block whose only such word sits at any of its eight places, or in the last, partial block.
TEST(WordSet, LetterScanFindsALoneWordAtEveryPlaceOfItsBlock) {
  // Words of ا and ه alone (two letters or more, no letter three times running), and two-letter fillers
  // without either.
  constexpr std::string_view LONE[] = {"اه", "ها", "اا", "هه", "اهه", "هاا", "اهاه", "ههاا", "ااهه"};
  constexpr std::string_view OTHERS[] = {"ب", "ج", "د", "و", "ز", "ح", "ط", "ی", "ک", "ل"};
  std::string words;
  std::vector<std::uint32_t> alone;
  for (std::uint32_t id = 0, lone = 0, filler = 0; id < 8 * 9 + 3; ++id) {
    if (id % 9 == 0) {
      words += std::string(LONE[lone++]) + "\n";
      alone.push_back(id);
      continue;
    }
    words += std::string(OTHERS[filler / 10]) + std::string(OTHERS[filler % 10]) + "\n";
    ++filler;
  }
  auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  ASSERT_EQ(dictionary->word_count(), 8u * 9 + 3);
  std::vector<std::uint32_t> visited;
  dictionary->words.for_each_without_letters(~((1u << 0) | (1u << 4)),
                                             [&](std::uint32_t id) { visited.push_back(id); });
  EXPECT_EQ(visited, alone);
}

// The display form keeps a joiner only between two letters of the normalised word, however it is written.
TEST(WordSet, DisplayFormKeepsTheListsJoinersBetweenLetters) {
  struct Case {
    std::string line;
    std::string display;
  };
  const Case cases[] = {
      {"اسلحه\u200cها", "اسلحه\u200cها"},
      {"ادامه\u200cدادن\u200cها", "ادامه\u200cدادن\u200cها"},
      {"\u200cکتاب\u200c", "کتاب"},             // at the ends
      {"خانه\u200c\u200cها", "خانهها"},         // doubled
      {"کتاب\u064c\u200c ها", "کتاب\u200cها"},  // a mark and a space beside it are dropped first
      {"كتاب\u200cها", "کتاب\u200cها"},         // folded letters keep their joiner
      {"کتاب ها", "کتابها"},
  };
  for (const Case& c : cases) {
    const auto dictionary = build_dictionary(DictionarySources{c.line + "\n", {}, {}, {}});
    ASSERT_EQ(dictionary->word_count(), 1u) << c.line;
    const Word word = dictionary->words[0];
    EXPECT_EQ(word.display(), c.display) << c.line;
    // The other two ways a report writes the word, appended after text already there and in a format string.
    std::string appended = "• ";
    word.append_display(appended);
    EXPECT_EQ(appended, "• " + c.display) << c.line;
    EXPECT_EQ(fmt::format("• {}.", displayed(word)), "• " + c.display + ".") << c.line;
    EXPECT_EQ(word.text, to_utf8(normalize_text(c.line))) << c.line;
  }
}

// Two lines that normalise alike are one word, spelled as the first of them; lookups stay normalised.
TEST(WordSet, FirstSpellingOfAWordWins) {
  const auto joined_first = build_dictionary(DictionarySources{"کتاب\u200cها\nکتابها\n", {}, {}, {}});
  const auto plain_first = build_dictionary(DictionarySources{"کتابها\nکتاب\u200cها\n", {}, {}, {}});
  ASSERT_EQ(joined_first->word_count(), 1u);
  ASSERT_EQ(plain_first->word_count(), 1u);
  EXPECT_EQ(joined_first->words[0].display(), "کتاب\u200cها");
  EXPECT_EQ(plain_first->words[0].display(), "کتابها");
  EXPECT_TRUE(joined_first->contains("کتابها"));
  EXPECT_FALSE(joined_first->contains("کتاب\u200cها"));
  EXPECT_EQ(texts(joined_first->abjad_index.words_of(429)), std::vector<std::string>{"کتابها"});
}

// Repeats of a word, in other spellings, a few lines or tens of thousands of lines after it: each is the
// word of its first appearance, with that appearance's id and spelling.
TEST(WordSet, RepeatsNearAndFarKeepTheFirstPlace) {
  // Three letters other than ye around a ye: never three alike in a row, so every word is accepted.
  const auto letters = [](int i) {
    std::u32string others;
    for (char32_t c : ABJAD_ORDER) {
      if (c != U'ی') others += c;
    }
    return std::u32string{others[i % 27], others[(i / 27) % 27], U'ی', others[(i / 729) % 27]};
  };
  constexpr int kWords = 19000;
  std::string list;
  for (int i = 0; i < kWords; ++i) {
    list += to_utf8(letters(i)) + "\n";
    if (i >= 3 && i % 2 == 0) {  // a few lines later, with the Arabic ye
      std::u32string arabic = letters(i - 3);
      arabic[2] = U'\u064A';
      list += to_utf8(arabic) + "\r\n";
    }
    if (i % 5 == 0) {  // far later, with a joiner after the first letter
      const std::u32string word = letters(i / 2);
      list += to_utf8(word.substr(0, 1)) + "\u200c" + to_utf8(word.substr(1)) + "\n";
    }
  }
  for (int i = kWords - 1; i >= 0; --i) list += to_utf8(letters(i)) + "\n";

  const auto dictionary = build_dictionary(DictionarySources{list, {}, {}, {}});
  ASSERT_EQ(dictionary->word_count(), static_cast<std::size_t>(kWords));
  for (int i = 0; i < kWords; ++i) {
    const Word word = dictionary->words[static_cast<std::uint32_t>(i)];
    ASSERT_EQ(word.text, to_utf8(letters(i))) << i;
    ASSERT_EQ(word.display(), word.text) << i;
    ASSERT_EQ(dictionary->words.find(word.text), static_cast<std::uint32_t>(i)) << i;
  }
}

TEST(WordRules, AHugeLineIsJudgedLikeAnyOther) {
  std::string words(10 * 1024 * 1024, 'a');
  words += "\n" + std::string(5 * 1024 * 1024, ' ') + "سر" + std::string(5 * 1024 * 1024, '\t') + "\n";
  const auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  EXPECT_EQ(texts(dictionary->words), std::vector<std::string>{"سر"});
}

TEST(Synonyms, MembersCollapseAfterNormalising) {
  const std::string json = R"({"بزرگ": ["کلان", "عظیم", "كلان", "کلان"]})";
  const auto dictionary = build_dictionary(DictionarySources{"", json, {}, {}});
  const auto big = dictionary->synonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(big.begin(), big.end()), (std::vector<std::string>{"کلان", "عظیم"}));
}

// A reader keeps working on the dictionary it took while newer ones are built and swapped in.
TEST(Sharing, ReaderKeepsItsDictionaryWhileNewOnesAreInstalled) {
  std::atomic<std::shared_ptr<const Dictionary>> slot{build_dictionary(DictionarySources{"آب\nنان\n", {}, {}, {}})};
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::thread reader([&] {
    while (!stop) {
      const std::shared_ptr<const Dictionary> held = slot.load();
      const std::size_t count = held->word_count();
      for (int round = 0; round < 20; ++round) {
        std::size_t seen = 0;
        for (const Word& word : held->words) seen += held->contains(word.text) ? 1 : 0;
        if (seen != count) ++mismatches;
      }
    }
  });
  for (int i = 0; i < 30; ++i) {
    std::string words;
    for (int j = 0; j <= i; ++j) words += to_utf8(std::u32string{ABJAD_ORDER[j % 28], ABJAD_ORDER[i % 28]}) + "\n";
    slot.store(build_dictionary(DictionarySources{words, {}, {}, {}}));
  }
  stop = true;
  reader.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// A list read in pieces must give what the whole text gives, wherever a piece ends: inside a line,
// inside a letter's bytes, between CR and LF, or on a line feed.
TEST(WordPieces, AnySplitGivesTheWholeTextsWords) {
  const std::string words = "کتاب\r\nقلم\n\n  سر  \nكتاب\nببر\r\nبببر\nآخر";
  const auto whole = build_dictionary(DictionarySources{words, {}, {}, {}});
  ASSERT_EQ(texts(whole->words), (std::vector<std::string>{"کتاب", "قلم", "سر", "ببر", "آخر"}));
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, words.size()}) {
    std::size_t offset = 0;
    DictionarySources sources;
    sources.words_pieces = [&]() -> std::string_view {
      const std::string_view piece = std::string_view(words).substr(offset, size);
      offset += piece.size();
      return piece;
    };
    const auto pieced = build_dictionary(sources);
    EXPECT_EQ(texts(pieced->words), texts(whole->words)) << "pieces of " << size;
    EXPECT_EQ(texts(pieced->abjad_index.words_of(422)), texts(whole->abjad_index.words_of(422)))
        << "pieces of " << size;
  }
}

// Empty and repeated lines are not words: the table must follow the words accepted, not the lines read.
TEST(WordPieces, ManyLinesFewWords) {
  struct Case {
    std::string line;
    std::size_t accepted;
  };
  const Case cases[] = {{"\n", 0}, {"سلام\n", 1}, {"   \r\n", 0}};
  for (const Case& c : cases) {
    std::string piece;
    for (int i = 0; i < 4096; ++i) piece += c.line;
    int pieces_left = 256;  // about a million lines
    DictionarySources sources;
    sources.words_pieces = [&]() -> std::string_view { return pieces_left-- > 0 ? piece : std::string_view(); };
    EXPECT_EQ(build_dictionary(sources)->word_count(), c.accepted) << c.line;
  }
}

// More words than the first sizing holds: the table grows and keeps first-appearance order.
TEST(WordPieces, TableGrowsPastItsFirstSize) {
  std::string words;
  for (int i = 0; i < 40000; ++i) {
    words +=
        to_utf8(std::u32string{ABJAD_ORDER[i % 28], ABJAD_ORDER[(i / 28) % 28], ABJAD_ORDER[(i / 784) % 28], U'ی'});
    words += '\n';
  }
  const auto whole = build_dictionary(DictionarySources{words, {}, {}, {}});
  std::size_t given = 0;
  DictionarySources sources;
  // The first piece holds a few lines only, so the first table is small.
  sources.words_pieces = [&]() -> std::string_view {
    const std::string_view piece = std::string_view(words).substr(given, given == 0 ? 64 : 65536);
    given += piece.size();
    return piece;
  };
  const auto pieced = build_dictionary(sources);
  ASSERT_GT(pieced->word_count(), 20000u);
  EXPECT_EQ(texts(pieced->words), texts(whole->words));
  for (const Word& word : whole->words) ASSERT_EQ(pieced->words.find(word.text), word.id) << word.text;
}

// Common words are matched as the list's words are normalised; words the list lacks, bad lines and repeats
// change nothing, and ordering puts them first while keeping each part's order.
TEST(CommonWords, MarkedByNormalisedTextAndPutFirstStably) {
  const std::string common = "مُحَمَّد\nعلي\nنیست\n\xff\xfe\nعلی\n";  // marks and Arabic ye normalise away
  const auto dictionary = build_dictionary(DictionarySources{"حمدم\nمحمد\nدمحم\nعلی\nمدحم\n", {}, {}, {}, common});
  EXPECT_EQ(dictionary->common.size(), 2u);
  std::vector<Word> words(dictionary->words.begin(), dictionary->words.end());
  dictionary->put_in_order(words, WordOrder::list);
  EXPECT_EQ(texts(words), (std::vector<std::string>{"حمدم", "محمد", "دمحم", "علی", "مدحم"}));
  dictionary->put_in_order(words, WordOrder::common);
  EXPECT_EQ(texts(words), (std::vector<std::string>{"محمد", "علی", "حمدم", "دمحم", "مدحم"}));

  const auto without = build_dictionary(DictionarySources{"محمد\n", {}, {}, {}});
  EXPECT_EQ(without->common.size(), 0u);
  EXPECT_FALSE(without->common.holds(0));
}

// A made-up list that reaches what the index and the orders must get right: words of one to twenty letters,
// many with a long common beginning (texts equal well past their first eight bytes), letters of two and of
// three bytes, and values shared by many words or by one.
std::string generated_words() {
  const std::vector<std::string> letters = {"ا", "ب", "ج", "د", "ه", "و", "ز", "ح", "ط", "ی", "ک", "ل", "م", "ن",
                                            "س", "ع", "ف", "ص", "ق", "ر", "ش", "ت", "غ", "پ", "چ", "ژ", "گ", "ۀ"};
  std::uint32_t state = 20270104;
  const auto next = [&](std::uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  };
  std::string words;
  for (int n = 0; n < 600; ++n) {
    std::string word = next(3) == 0 ? "مستشرق" : "";
    const std::uint32_t length = 1 + next(word.empty() ? 20 : 14);
    for (std::uint32_t i = 0; i < length; ++i) word += letters[next(next(4) == 0 ? letters.size() : 6)];
    words += word + "\n";
  }
  return words;
}

// The orders and counts the reports read from the store, against the plain way of getting each.
TEST(WordSet, OrdersAndCountsAgreeWithThePlainWay) {
  const auto dictionary = build_dictionary(DictionarySources{generated_words(), {}, {}, {}});
  const WordSet& set = dictionary->words;
  ASSERT_GT(set.size(), 400u);

  std::vector<std::uint32_t> by_length;
  std::u32string letters;
  for (const Word word : set) {
    if (word.letters.size() >= by_length.size()) by_length.resize(word.letters.size() + 1, 0);
    ++by_length[word.letters.size()];
    letters += word.letters;
    // Code point order, whichever byte two texts first differ at.
    for (const Word other : set) {
      ASSERT_EQ(text_order(word, other), word.text < other.text) << word.text << " " << other.text;
    }
  }
  EXPECT_EQ(by_length.size(), 21u) << "the longest word of the list has twenty letters";
  EXPECT_EQ(set.count_by_length(), by_length);
  EXPECT_EQ(std::u32string(set.all_letters()), letters);

  std::vector<std::uint32_t> lone;
  for (const ValueGroup& group : dictionary->abjad_index.groups()) {
    if (group.words.size() == 1) lone.push_back(group.words[0].id);
  }
  ASSERT_GT(lone.size(), 5u);
  const auto lone_words = dictionary->abjad_index.lone_words().ids();
  EXPECT_EQ(std::vector<std::uint32_t>(lone_words.begin(), lone_words.end()), lone);

  const auto empty = build_dictionary(DictionarySources{"", {}, {}, {}});
  EXPECT_TRUE(empty->words.count_by_length().empty());
  EXPECT_TRUE(empty->abjad_index.lone_words().empty());
}

}  // namespace
}  // namespace velmora
