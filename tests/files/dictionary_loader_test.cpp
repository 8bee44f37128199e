// Tests for load_dictionary_v2 over real folders: fixtures, seeding, failures and the diagnostic lines.
#include "files/dictionary_loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "files/file_io.hpp"
#include "small_disk.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Each folder below this one is a case, picked by the name given to Scratch. The tests work on
// copies, so the sources stay as they are between runs.
const fs::path kFixtures = fs::path(VELMORA_FIXTURES) / "dictionary";

using Load = Result<std::shared_ptr<const Dictionary>>;

// A private copy of one fixture folder, since a load may seed files into it.
class Scratch {
 public:
  explicit Scratch(const std::string& fixture) {
    static int counter = 0;
    root_ =
        fs::temp_directory_path() / ("velmora-dict-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (!fixture.empty()) fs::copy(kFixtures / fixture, root_, fs::copy_options::recursive);
    fs::create_directories(data());
  }
  ~Scratch() { fs::remove_all(root_); }
  fs::path data() const { return root_ / "data"; }
  fs::path resources() const { return root_ / "resources"; }

  // The data folder is always this instance's own, while the resources can be elsewhere, as in the
  // seed list test. The log is appended to and not cleared, so a second load on the same instance
  // adds to the first one's lines.
  Load load(const fs::path& resource_dir) {
    PathResolver paths;
    paths.app_data_dir = data();
    paths.resource_dir = resource_dir;
    return load_dictionary_v2(paths, Diagnostics([this](std::string_view line) { log_ += std::string(line) + "\n"; }));
  }
  Load load() { return load(resources()); }
  // The dictionary of a load, or null when it failed.
  std::shared_ptr<const Dictionary> dictionary() {
    // The error text is dropped here; tests that check a message call load() instead.
    Load result = load();
    return result ? result.value() : nullptr;
  }
  // Every diagnostic line so far, each ending in a line feed.
  const std::string& log() const { return log_; }

 private:
  fs::path root_;
  std::string log_;
};

// Folds both outcomes into one string, so a comparison with a ready status that fails on a load
// error prints that error.
std::string status_of(const Load& result) { return result ? loaded_status_text(*result.value()) : result.error(); }

std::vector<std::string> texts(const auto& range) {
  std::vector<std::string> out;
  for (const Word& word : range) out.emplace_back(word.text);
  return out;
}

// Directory iteration has no fixed order, hence the sort. Dot files such as .keep are listed too,
// so expected lists must name them.
std::vector<std::string> folder_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Binary mode keeps line ends byte for byte. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture name also becomes the test's name, so it may hold only letters, digits and
// underscores. The words must be in normalised form, because they are compared with the stored
// text and passed to contains().
struct WordCase {
  const char* fixture;
  std::vector<std::string> words;  // in order of first appearance
};

class WordRules : public testing::TestWithParam<WordCase> {};

TEST_P(WordRules, AcceptsExactlyTheseWordsInFileOrder) {
  const WordCase& c = GetParam();
  Scratch scratch(c.fixture);
  const Load result = scratch.load();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(status_of(result), "آماده (" + std::to_string(c.words.size()) + " واژه)");
  EXPECT_EQ(texts(result.value()->words), c.words);
  for (const std::string& word : c.words) EXPECT_TRUE(result.value()->contains(word)) << word;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WordRules,
                         testing::Values(WordCase{"kaf_merge", {"کتاب"}},
                                         WordCase{"length_bounds", {"ابجدهوزحطیکلمنسعفصقر", "سر"}},
                                         WordCase{"triple_letters", {"ببر", "قلل"}},
                                         WordCase{"phrases", {"کتابخانه", "سالنو", "بسم"}},
                                         WordCase{"latin", {"abc", "کتاب", "ABC"}},
                                         WordCase{"bad_bytes", {"کتاب", "قلم", "درست"}}, WordCase{"empty", {}}),
                         [](const testing::TestParamInfo<WordCase>& name) { return std::string(name.param.fixture); });

TEST(AbjadIndex, LatinWordsCountButAreInNoList) {
  Scratch scratch("latin");
  const auto dictionary = scratch.dictionary();
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(dictionary->word_count(), 3u);
  ASSERT_EQ(dictionary->abjad_index.group_count(), 1u);
  EXPECT_EQ(dictionary->abjad_index.group(0).value, 423u);  // 20 + 400 + 1 + 2
  EXPECT_EQ(texts(dictionary->abjad_index.words_of(423)), std::vector<std::string>{"کتاب"});
  EXPECT_TRUE(dictionary->abjad_index.words_of(0).empty());
  EXPECT_EQ(dictionary->words[0].kabir, 0u);
}

// A later key that normalises to the same word replaces the earlier list instead of adding to it,
// so بزرگ ends with one synonym. A word without an entry gives an empty range, and the antonym
// کوچک does not show up among the synonyms.
TEST(Synonyms, NormaliseKeysAndMembersAndLetTheLaterKeyWin) {
  Scratch scratch("json_good");
  const auto dictionary = scratch.dictionary();
  ASSERT_TRUE(dictionary);
  const auto big = dictionary->synonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(big.begin(), big.end()), std::vector<std::string>{"سترگ"});
  const auto book = dictionary->synonyms.of("کتاب");
  EXPECT_EQ(std::vector<std::string>(book.begin(), book.end()), std::vector<std::string>{"نامه"});
  const auto opposite = dictionary->antonyms.of("بزرگ");
  EXPECT_EQ(std::vector<std::string>(opposite.begin(), opposite.end()), std::vector<std::string>{"کوچک"});
  EXPECT_TRUE(dictionary->synonyms.of("کوچک").empty());
}

class MalformedJson : public testing::TestWithParam<const char*> {};

// The optional files cannot fail a load: the one word is still there and both maps are empty.
TEST_P(MalformedJson, CountsAsAbsentWhileTheLoadSucceeds) {
  Scratch scratch(GetParam());
  const Load result = scratch.load();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(status_of(result), "آماده (1 واژه)");
  EXPECT_EQ(result.value()->synonyms.size(), 0u);
  EXPECT_EQ(result.value()->antonyms.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MalformedJson, testing::Values("json_array", "json_broken", "json_value"),
                         [](const testing::TestParamInfo<const char*>& name) { return std::string(name.param); });

TEST(Semantic, ReadsEveryFileSkipsFoldersAndShortOrBrokenLines) {
  Scratch scratch("farsnet");
  const auto dictionary = scratch.dictionary();
  ASSERT_TRUE(dictionary);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const SemanticRelation& r : dictionary->semantic.of("شیر")) pairs.emplace_back(r.label, r.word);
  // The labels hold a zero-width non-joiner, which must match exactly. The repeated اسد is kept,
  // unlike repeated synonyms, and the comparison also fixes the order of the relations.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"هم\u200cمعنی", "اسد"}, {"نوع", "حیوان"}, {"هم\u200cمعنی", "اسد"}};
  EXPECT_EQ(pairs, expected);
  // Three relations under one word give size 1, so the size does not count relations.
  EXPECT_EQ(dictionary->semantic.size(), 1u);
}

TEST(Seeding, CopiesMissingFilesFromTheResources) {
  Scratch scratch("seeding");
  const Load result = scratch.load();
  const std::string& diagnostics = scratch.log();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(status_of(result), "آماده (2 واژه)");
  EXPECT_EQ(slurp(scratch.data() / "words.txt"), "آب\nنان\n");
  EXPECT_TRUE(fs::exists(scratch.data() / "synonyms.json"));
  EXPECT_FALSE(fs::exists(scratch.data() / "antonyms.json"));
  EXPECT_EQ(folder_entries(scratch.data()), (std::vector<std::string>{".keep", "synonyms.json", "words.txt"}));
  const std::string folder = scratch.data().string();
  EXPECT_EQ(diagnostics,
            "[paths] app_data_dir: " + folder + "\n[paths] copied words.txt\n[paths] copied synonyms.json\n" +
                "[paths] app_data_dir: " + folder + "\n[dict-v2] data dir: " + folder + "\n[dict-v2] loaded 2 words\n");
  EXPECT_EQ(result.value()->synonyms.of("آب").size(), 1u);
}

// The common words are the installation's, read where it keeps them and never copied to the data folder.
TEST(Loading, CommonWordsComeFromTheResources) {
  Scratch scratch("seeding");
  std::ofstream(scratch.resources() / "data" / "common-words.txt") << "نان\nنیست\n";
  const Load result = scratch.load();
  ASSERT_TRUE(result.ok()) << result.error();
  const Dictionary& dictionary = *result.value();
  // Two lines were written, but نیست is not in the word list of آب and نان, so one mark remains.
  EXPECT_EQ(dictionary.common.size(), 1u);
  EXPECT_TRUE(dictionary.common.holds(*dictionary.words.find("نان")));
  EXPECT_FALSE(dictionary.common.holds(*dictionary.words.find("آب")));
  EXPECT_FALSE(fs::exists(scratch.data() / "common-words.txt"));
}

TEST(Seeding, NeverReplacesAFileThatIsThere) {
  Scratch scratch("no_overwrite");
  const Load result = scratch.load();
  EXPECT_EQ(status_of(result), "آماده (1 واژه)");
  EXPECT_EQ(slurp(scratch.data() / "words.txt"), "شیر\n");
}

TEST(Failures, NoWordListAnywhere) {
  Scratch scratch("missing");
  const Load result = scratch.load();
  EXPECT_FALSE(result.ok());
  // The copy report is empty because no copy was attempted; a failed copy adds its line after this
  // heading, as the next test shows.
  EXPECT_EQ(result.error(), "words.txt پیدا نشد در:\n" + scratch.data().string() + "\n\nگزارش کپی:\n");
}

TEST(Failures, FailedSeedCopyIsReported) {
  Scratch scratch("missing");
  fs::create_directories(scratch.resources() / "data" / "words.txt");  // a folder cannot be copied as a file
  const Load result = scratch.load();
  EXPECT_FALSE(result.ok());
  const std::string head =
      "words.txt پیدا نشد در:\n" + scratch.data().string() + "\n\nگزارش کپی:\ncopy words.txt failed: ";
  EXPECT_EQ(result.error().substr(0, head.size()), head) << result.error();
  EXPECT_GT(result.error().size(), head.size());
  EXPECT_EQ(folder_entries(scratch.data()), std::vector<std::string>{".keep"});
}

// An unreadable list must not install an empty dictionary as if it were ready.
TEST(Failures, UnreadableWordListNamesTheFileAndTheError) {
  Scratch scratch("missing");
  // A folder of this name counts as present, so the load gets as far as reading it and reports the
  // read error instead of "not found".
  fs::create_directories(scratch.data() / "words.txt");
  const Load result = scratch.load();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "فایل words.txt خوانده نشد:\n" + (scratch.data() / "words.txt").string() + "\nIs a directory");
}

// An existence check follows the link and finds nothing, yet the name is taken. The load must fail
// although the resources hold a words.txt, and the link itself must survive.
TEST(Failures, DanglingLinkIsNotFoundAndNotSeededOver) {
  Scratch scratch("seeding");
  fs::create_symlink(scratch.data() / "nowhere", scratch.data() / "words.txt");
  const Load result = scratch.load();
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.error().starts_with("words.txt پیدا نشد در:\n")) << result.error();
  EXPECT_TRUE(fs::is_symlink(scratch.data() / "words.txt"));
}

TEST(Loading, SameFilesGiveTheSameOrderEveryTime) {
  Scratch scratch("");
  std::string words;
  for (int i = 0; i < 3000; ++i) {
    // The index is written as three base-28 digits, lowest first: 29 gives digits 1, 1, 0, so ببا.
    // All 3000 strings differ, but a few such as ااا break the rule against three equal letters,
    // so no word count is asserted.
    words += to_utf8(std::u32string{ABJAD_ORDER[i % 28], ABJAD_ORDER[(i / 28) % 28], ABJAD_ORDER[(i / 784) % 28]});
    words += '\n';
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load.
  std::ofstream(scratch.data() / "words.txt", std::ios::binary) << words;
  const auto first = scratch.dictionary();
  const auto second = scratch.dictionary();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(texts(first->words), texts(second->words));
  // Must stop the test on a mismatch, since the loop uses one index for both dictionaries.
  ASSERT_EQ(first->abjad_index.group_count(), second->abjad_index.group_count());
  for (std::size_t i = 0; i < first->abjad_index.group_count(); ++i) {
    EXPECT_EQ(texts(first->abjad_index.group(i).words), texts(second->abjad_index.group(i).words));
  }
}

// Memory and time must follow the words accepted, not the lines: lists far larger than one read piece
// of empty lines or of one word repeated load to 0 and 1 words (figures: bench/load_dictionary.cpp).
TEST(Loading, ListsOfManyLinesAndFewWords) {
  struct Case {
    std::string line;
    const char* status;
  };
  const Case cases[] = {{"\n", "آماده (0 واژه)"}, {"\r\n", "آماده (0 واژه)"}, {"کتاب\n", "آماده (1 واژه)"}};
  for (const Case& c : cases) {
    Scratch scratch("");
    {
      std::string block;
      for (int i = 0; i < 65536; ++i) block += c.line;
      // Blocks are added until the file reaches 20 MiB: 320 blocks of 65536 bytes for the bare
      // line feed. The inner scope closes the stream, so the load sees every byte.
      std::ofstream out(scratch.data() / "words.txt", std::ios::binary);
      while (static_cast<std::size_t>(out.tellp()) < (20u << 20)) out << block;
    }
    EXPECT_EQ(status_of(scratch.load()), c.status) << c.line;
  }
}

TEST(Seeding, FullDiskReportsNoSpaceLeft) {
  // The list written below is 40000 lines of 9 bytes, 360000 in all, so it cannot fit in these
  // 65536 bytes and the copy must run out of space midway.
  SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs to fill (needs root): " << disk.why_not();
  Scratch scratch("missing");
  fs::create_directories(scratch.resources() / "data");
  {
    std::ofstream words(scratch.resources() / "data" / "words.txt", std::ios::binary);
    for (int i = 0; i < 40000; ++i) words << "کتاب\n";
  }
  // Built by hand because Scratch's own load always uses its own data folder, and here that folder
  // must be the small disk.
  PathResolver paths;
  paths.app_data_dir = disk.path();
  paths.resource_dir = scratch.resources();
  const Load result = load_dictionary_v2(paths, Diagnostics{});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "words.txt پیدا نشد در:\n" + disk.path().string() +
                                "\n\nگزارش کپی:\ncopy words.txt failed: " + file_error_text(ENOSPC));
  // A partial copy would pass for a complete list at the next load, so it has to be gone.
  EXPECT_TRUE(folder_entries(disk.path()).empty());
}

// The seed list the build makes from the Persian Hunspell list.
TEST(SeedList, BuildMakesTheFullPersianList) {
  const fs::path seed = fs::path(VELMORA_SEED_DATA) / "words.txt";
  if (!fs::exists(seed)) GTEST_SKIP() << "no seed list at " << seed;
  Scratch scratch("");
  // The loader looks for data/words.txt under the resource folder, so it is given the folder two
  // levels above the file. The empty data folder makes this load go through seeding as well.
  const Load result = scratch.load(seed.parent_path().parent_path());
  ASSERT_TRUE(result.ok()) << result.error();
  // An exact count: any change to the source list or to the word rules shows here and needs a new
  // number.
  EXPECT_EQ(status_of(result), "آماده (312392 واژه)");
  EXPECT_EQ(result.value()->synonyms.of("بزرگ").size(), 3u);
  EXPECT_GE(result.value()->antonyms.size(), 40u);
}

}  // namespace
}  // namespace velmora
