// Tests for the word store: the word rules, the optional files, seeding, failures and sharing.
#include "dictionary/shared_dictionary.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "abjad/utf8.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(VELMORA_FIXTURES) / "dictionary";

// A private copy of one fixture folder, since a load may seed files into it.
class Scratch {
 public:
  explicit Scratch(const std::string& fixture) {
    static int counter = 0;
    root_ = fs::temp_directory_path() / ("velmora-dict-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (!fixture.empty()) fs::copy(kFixtures / fixture, root_, fs::copy_options::recursive);
    fs::create_directories(data());
  }
  ~Scratch() { fs::remove_all(root_); }
  fs::path data() const { return root_ / "data"; }
  fs::path resources() const { return root_ / "resources"; }

  DictionaryLoad load() const {
    return load_dictionary_v2([this] { return data(); }, resources());
  }

 private:
  fs::path root_;
};

std::vector<std::string> texts(const auto& range) {
  std::vector<std::string> out;
  for (const Word& word : range) out.emplace_back(word.text);
  return out;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WordCase {
  const char* fixture;
  std::vector<std::string> words;  // in order of first appearance
};

class WordRules : public testing::TestWithParam<WordCase> {};

TEST_P(WordRules, AcceptsExactlyTheseWordsInFileOrder) {
  const WordCase& c = GetParam();
  Scratch scratch(c.fixture);
  const DictionaryLoad result = scratch.load();
  ASSERT_TRUE(result.outcome.ok()) << result.outcome.error;
  ASSERT_TRUE(result.dictionary);
  EXPECT_EQ(result.outcome.value, "آماده (" + std::to_string(c.words.size()) + " واژه)");
  EXPECT_EQ(texts(result.dictionary->words), c.words);
  for (const std::string& word : c.words) EXPECT_TRUE(result.dictionary->contains(word)) << word;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WordRules,
    testing::Values(WordCase{"kaf_merge", {"کتاب"}},
                    WordCase{"length_bounds", {"ابجدهوزحطیکلمنسعفصقر", "سر"}},
                    WordCase{"triple_letters", {"ببر", "قلل"}},
                    WordCase{"phrases", {"کتابخانه", "سالنو", "بسم"}},
                    WordCase{"latin", {"abc", "کتاب", "ABC"}},
                    WordCase{"bad_bytes", {"کتاب", "قلم", "درست"}},
                    WordCase{"empty", {}}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.fixture); });

TEST(AbjadIndex, LatinWordsCountButAreInNoList) {
  Scratch scratch("latin");
  const auto dictionary = scratch.load().dictionary;
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(dictionary->word_count(), 3u);
  ASSERT_EQ(dictionary->abjad_index.group_count(), 1u);
  EXPECT_EQ(dictionary->abjad_index.group(0).value, 423u);  // 20 + 400 + 1 + 2
  EXPECT_EQ(texts(dictionary->words_of_value(423)), std::vector<std::string>{"کتاب"});
  EXPECT_TRUE(dictionary->words_of_value(0).empty());
  EXPECT_EQ(dictionary->words[0].kabir, 0u);
}

// Every stored value must agree with the letter core, and the index must hold each word exactly once,
// in ascending groups with first-appearance order inside each.
TEST(AbjadIndex, MatchesTheLetterCoreAndIsOrdered) {
  const std::string words =
      "محمد\nعلی\nپدر\nآب\nگل\nكتاب\nحسن\nبد\nدب\nژاله\nچای\nمؤمنة\nلا\nﻻبد\nمحمد\nداب\n";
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
  EXPECT_EQ(texts(dictionary->words_of_value(6)), (std::vector<std::string>{"بد", "دب"}));
  EXPECT_EQ(texts(dictionary->words_of_value(92)), std::vector<std::string>{"محمد"});
  EXPECT_TRUE(dictionary->contains("مومنه"));
  EXPECT_TRUE(dictionary->contains("لبد"));  // the lam-alef ligature folds to lam alone
  EXPECT_FALSE(dictionary->contains("كتاب"));  // callers pass normalised text
  EXPECT_FALSE(dictionary->contains("محم"));
  EXPECT_FALSE(dictionary->words.contains(std::u32string_view(U"\U0010FFFF\U0010FFFF")));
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

TEST(WordRules, AHugeLineIsJudgedLikeAnyOther) {
  std::string words(10 * 1024 * 1024, 'a');
  words += "\n" + std::string(5 * 1024 * 1024, ' ') + "سر" + std::string(5 * 1024 * 1024, '\t') + "\n";
  const auto dictionary = build_dictionary(DictionarySources{words, {}, {}, {}});
  EXPECT_EQ(texts(dictionary->words), std::vector<std::string>{"سر"});
}

TEST(Synonyms, NormaliseKeysAndMembersAndLetTheLaterKeyWin) {
  Scratch scratch("json_good");
  const auto dictionary = scratch.load().dictionary;
  ASSERT_TRUE(dictionary);
  const auto big = dictionary->synonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(big.begin(), big.end()), std::vector<std::string>{"سترگ"});
  const auto book = dictionary->synonyms.of("کتاب");
  EXPECT_EQ(std::vector<std::string>(book.begin(), book.end()), std::vector<std::string>{"نامه"});
  const auto opposite = dictionary->antonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(opposite.begin(), opposite.end()), std::vector<std::string>{"کوچک"});
  EXPECT_TRUE(dictionary->synonyms.of("کوچک").empty());
}

TEST(Synonyms, MembersCollapseAfterNormalising) {
  const std::string json = R"({"بزرگ": ["کلان", "عظیم", "كلان", "کلان"]})";
  const auto dictionary = build_dictionary(DictionarySources{"", json, {}, {}});
  const auto big = dictionary->synonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(big.begin(), big.end()), (std::vector<std::string>{"کلان", "عظیم"}));
}

class MalformedJson : public testing::TestWithParam<const char*> {};

TEST_P(MalformedJson, CountsAsAbsentWhileTheLoadSucceeds) {
  Scratch scratch(GetParam());
  const DictionaryLoad result = scratch.load();
  ASSERT_TRUE(result.outcome.ok()) << result.outcome.error;
  EXPECT_EQ(result.outcome.value, "آماده (1 واژه)");
  EXPECT_EQ(result.dictionary->synonyms.size(), 0u);
  EXPECT_EQ(result.dictionary->antonyms.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MalformedJson, testing::Values("json_array", "json_broken", "json_value"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Semantic, ReadsEveryFileSkipsFoldersAndShortOrBrokenLines) {
  Scratch scratch("farsnet");
  const auto dictionary = scratch.load().dictionary;
  ASSERT_TRUE(dictionary);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const SemanticRelation& r : dictionary->semantic.of("شیر")) pairs.emplace_back(r.label, r.word);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"هم\u200cمعنی", "اسد"}, {"نوع", "حیوان"}, {"هم\u200cمعنی", "اسد"}};
  EXPECT_EQ(pairs, expected);
  EXPECT_EQ(dictionary->semantic.size(), 1u);
}

TEST(Seeding, CopiesMissingFilesFromTheResources) {
  Scratch scratch("seeding");
  testing::internal::CaptureStderr();
  const DictionaryLoad result = scratch.load();
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.outcome.ok()) << result.outcome.error;
  EXPECT_EQ(result.outcome.value, "آماده (2 واژه)");
  EXPECT_EQ(slurp(scratch.data() / "words.txt"), "آب\nنان\n");
  EXPECT_TRUE(fs::exists(scratch.data() / "synonyms.json"));
  EXPECT_FALSE(fs::exists(scratch.data() / "antonyms.json"));
  EXPECT_FALSE(fs::exists(scratch.data() / "words.txt.seeding"));
  EXPECT_NE(diagnostics.find("[paths] copied words.txt\n[paths] copied synonyms.json\n[dict-v2] data dir: "),
            std::string::npos)
      << diagnostics;
  EXPECT_NE(diagnostics.find("[dict-v2] loaded 2 words\n"), std::string::npos);
  EXPECT_EQ(result.dictionary->synonyms.of("آب").size(), 1u);
}

TEST(Seeding, NeverReplacesAFileThatIsThere) {
  Scratch scratch("no_overwrite");
  const DictionaryLoad result = scratch.load();
  EXPECT_EQ(result.outcome.value, "آماده (1 واژه)");
  EXPECT_EQ(slurp(scratch.data() / "words.txt"), "شیر\n");
}

TEST(Failures, NoWordListAnywhere) {
  Scratch scratch("missing");
  const DictionaryLoad result = scratch.load();
  EXPECT_FALSE(result.dictionary);
  EXPECT_EQ(result.outcome.error, "words.txt پیدا نشد در:\n" + scratch.data().string() + "\n\nگزارش کپی:\n");
}

TEST(Failures, FailedSeedCopyIsReported) {
  Scratch scratch("missing");
  fs::create_directories(scratch.resources() / "data" / "words.txt");  // a folder cannot be copied as a file
  const DictionaryLoad result = scratch.load();
  EXPECT_FALSE(result.dictionary);
  const std::string head = "words.txt پیدا نشد در:\n" + scratch.data().string() + "\n\nگزارش کپی:\ncopy words.txt failed: ";
  EXPECT_EQ(result.outcome.error.substr(0, head.size()), head) << result.outcome.error;
  EXPECT_GT(result.outcome.error.size(), head.size());
  EXPECT_FALSE(fs::exists(scratch.data() / "words.txt.seeding"));
}

// An unreadable list must not install an empty dictionary as if it were ready.
TEST(Failures, UnreadableWordListNamesTheFileAndTheError) {
  Scratch scratch("missing");
  fs::create_directories(scratch.data() / "words.txt");
  const DictionaryLoad result = scratch.load();
  EXPECT_FALSE(result.dictionary);
  EXPECT_EQ(result.outcome.error,
            "فایل words.txt خوانده نشد:\n" + (scratch.data() / "words.txt").string() + "\nIs a directory");
}

TEST(Failures, DanglingLinkIsNotFoundAndNotSeededOver) {
  Scratch scratch("seeding");
  fs::create_symlink(scratch.data() / "nowhere", scratch.data() / "words.txt");
  const DictionaryLoad result = scratch.load();
  EXPECT_FALSE(result.dictionary);
  EXPECT_TRUE(result.outcome.error.starts_with("words.txt پیدا نشد در:\n")) << result.outcome.error;
  EXPECT_TRUE(fs::is_symlink(scratch.data() / "words.txt"));
}

TEST(Loading, SameFilesGiveTheSameOrderEveryTime) {
  Scratch scratch("");
  std::string words;
  for (int i = 0; i < 3000; ++i) {
    words += to_utf8(std::u32string{ABJAD_ORDER[i % 28], ABJAD_ORDER[(i / 28) % 28], ABJAD_ORDER[(i / 784) % 28]});
    words += '\n';
  }
  std::ofstream(scratch.data() / "words.txt", std::ios::binary) << words;
  const auto first = scratch.load().dictionary;
  const auto second = scratch.load().dictionary;
  ASSERT_TRUE(first && second);
  EXPECT_EQ(texts(first->words), texts(second->words));
  ASSERT_EQ(first->abjad_index.group_count(), second->abjad_index.group_count());
  for (std::size_t i = 0; i < first->abjad_index.group_count(); ++i) {
    EXPECT_EQ(texts(first->abjad_index.group(i).words), texts(second->abjad_index.group(i).words));
  }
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

// The seed list the build makes from the Persian Hunspell list.
TEST(SeedList, BuildMakesTheFullPersianList) {
  const fs::path seed = fs::path(VELMORA_SEED_DATA) / "words.txt";
  if (!fs::exists(seed)) GTEST_SKIP() << "no seed list at " << seed;
  Scratch scratch("");
  const DictionaryLoad result = load_dictionary_v2([&] { return scratch.data(); }, seed.parent_path().parent_path());
  ASSERT_TRUE(result.outcome.ok()) << result.outcome.error;
  EXPECT_EQ(result.outcome.value, "آماده (312392 واژه)");
  EXPECT_EQ(result.dictionary->synonyms.of("بزرگ").size(), 3u);
  EXPECT_GE(result.dictionary->antonyms.size(), 40u);
}

}  // namespace
}  // namespace velmora
