// The combined export: section order, the dictionary-free variant, the equal-value sample, file names, files.
#include "files/export_txt.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"
#include "test_support/report_text.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Checks the combined text report and its export to disk, using a golden file, small dictionaries
// built in the tests and a temporary folder per test. The report tests put their expected text
// together from the golden text or from the report itself: site_name_of reads the site name out of
// the title, and footer builds the closing lines from it. The file tests call export_txt and
// compare the bytes on disk with what combined_report returns for the same input. Both take the
// seconds as an argument, so the date line of the two texts agrees.
const std::string DOUBLE_RULE(42, '=');

// The two optional sources are left out and the last one is empty, so the words come from the
// given text alone.
std::shared_ptr<const Dictionary> dictionary_of(std::string_view words_txt) {
  return build_dictionary(DictionarySources{words_txt, std::nullopt, std::nullopt, {}});
}

// Binary mode keeps every byte as stored, which the exact comparisons need. A file that cannot be
// opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The title line carries the build's site name; the footer must repeat it.
std::string site_name_of(const std::string& report) {
  const std::string prefix = DOUBLE_RULE + "\n  گزارش کامل ابجد و جفر - ";
  // rfind with position 0 can only match at the very start, so this is a "starts with" check. It
  // is an EXPECT because ASSERT macros need a function that returns void.
  EXPECT_EQ(report.rfind(prefix, 0), 0u);
  const std::size_t end = report.find('\n', prefix.size());
  return report.substr(prefix.size(), end - prefix.size());
}

std::string footer(const std::string& site) {
  // Argument 0 is used twice, for the rule above and below the closing line. The first line break
  // gives a blank line after a section that already ends in one.
  return fmt::format("\n{0}\nپایان گزارش - {1}\n{0}\n", DOUBLE_RULE, site);
}

// The golden export of محمد over the auto-answer word list, written by `velmora run export_txt`, and
// the seconds its date line carries, so the report can be rebuilt for the same moment.
struct GoldenExport {
  std::string text = test::fixture("features/export/combined_mohammad.txt");
  // Members are initialised in the order they are declared, so text has to stay above seconds,
  // which is read out of it.
  std::uint64_t seconds = std::stoull(test::field(text, "تاریخ (unix)"));
};

TEST(CombinedReport, WithDictionaryRunsEverySectionInOrder) {
  const GoldenExport golden;
  const auto dictionary = dictionary_of(test::fixture("features/auto/words.txt"));
  EXPECT_EQ(combined_report(dictionary.get(), "محمد", golden.seconds), golden.text);
}

TEST(CombinedReport, WithoutDictionarySkipsItsSections) {
  const GoldenExport golden;
  // Everything before the heading of section 3 must be the same with and without a dictionary, so
  // that part of the golden text is reused. Sections 3 to 7 then shrink to one line.
  const std::size_t dictionary_part = golden.text.find("### 3. ");
  // Stops here when the heading is missing, because substr(0, npos) would quietly take the whole
  // golden text.
  ASSERT_NE(dictionary_part, std::string::npos);
  const std::string site = site_name_of(golden.text);
  // The raw input is normalised first: spaces, digits and marks go.
  EXPECT_EQ(combined_report(nullptr, " مُحمّد 12 ", golden.seconds),
            golden.text.substr(0, dictionary_part) +
                "### 3-7. (دیکشنری بارگذاری نشده — بخش\u200cهای وابسته به دیکشنری رد شد)\n" + footer(site));
}

// 60 three-letter words of one value with the input at store position 10: the sample reads the first 50
// positions and skips the input, so 49 lines.
TEST(CombinedReport, EqualValueSampleStopsAtFiftyPositions) {
  std::vector<std::u32string> same;
  for (char32_t a : ABJAD_ORDER)
    for (char32_t b : ABJAD_ORDER)
      for (char32_t c : ABJAD_ORDER) {
        const std::u32string word{a, b, c};
        // A word such as ا ط ق qualifies with 1 + 9 + 100 = 110. The size check comes first, so
        // once 60 words are held the loops run on without working out more values.
        if (same.size() < 60 && !(a == b && b == c) && word_value(word, AbjadSystem::kabir) == 110) {
          same.push_back(word);
        }
      }
  // Has to hold before same[10] and the first 50 entries are read below.
  ASSERT_EQ(same.size(), 60u);
  std::string words;
  for (const auto& w : same) words += to_utf8(w) + "\n";
  const auto dictionary = dictionary_of(words);
  const std::string input = to_utf8(same[10]);

  // The count line gives all 60 words, the input among them, although the sample under it is
  // shorter.
  std::string expected_tail = "کبیر = 110 | تعداد = 60\n";
  for (std::size_t i = 0; i < 50; ++i) {
    // Position 10 is left out and nothing takes its place: same[50] must not turn up as a fiftieth
    // line.
    if (i != 10) expected_tail += "  - " + to_utf8(same[i]) + "\n";
  }
  const std::string report = combined_report(dictionary.get(), input, 0);
  const std::string heading = "### 7. هم\u200cارزش\u200cهای کبیر (نمونه ۵۰)\n";
  const std::size_t at = report.find(heading);
  ASSERT_NE(at, std::string::npos);
  // Section 7 is the last one, so the rest of the report is its body plus the footer, and
  // comparing all of it also catches a surplus line.
  const std::string section = report.substr(at + heading.size());
  EXPECT_EQ(section, expected_tail + footer(site_name_of(report)));
}

// The sample lists the words as the list spells them, and still leaves out the input typed with a joiner.
TEST(CombinedReport, EqualValueSampleShowsTheListsSpelling) {
  // The joiner adds nothing to the value: 1+60+30+8+5 and 5+1 make 110, 1+4+1+40+5 and 4+1+4+50
  // make 110, and علی is 70+30+10.
  const auto dictionary = dictionary_of("اسلحه\u200cها\nادامه\u200cدادن\nعلی\n");  // all of value 110
  const std::string report = combined_report(dictionary.get(), "اسلحه\u200cها", 0);
  const std::string section = "کبیر = 110 | تعداد = 3\n  - ادامه\u200cدادن\n  - علی\n";
  // The extra line break asks for a blank line right after the last word, so a third listed word
  // would fail the test.
  EXPECT_NE(report.find("(نمونه ۵۰)\n" + section + "\n"), std::string::npos) << report;
}

// The only listed word is worth 1+2+3 = 6, while غغ is worth 2000 and the other inputs hold no
// abjad letter. In each case the section has neither a count line nor words, and the footer
// follows the heading directly.
TEST(CombinedReport, ValueWithoutListEndsAtHeading) {
  const auto dictionary = dictionary_of("ابج\n");
  for (const char* input : {"غغ", "", "123", "abc"}) {
    const std::string report = combined_report(dictionary.get(), input, 0);
    const std::string tail = "### 7. هم\u200cارزش\u200cهای کبیر (نمونه ۵۰)\n" + footer(site_name_of(report));
    // The sizes are unsigned, so a report shorter than the tail would make the subtraction below
    // wrap round to a huge position.
    ASSERT_GE(report.size(), tail.size()) << input;
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << input;
  }
}

TEST(CombinedReport, EmptyWordSetStillGivesEverySection) {
  // A dictionary without words is not the same as a null one: the null pointer folds sections 3 to
  // 7 into one line, while this one keeps their headings.
  const auto dictionary = dictionary_of("");
  const std::string report = combined_report(dictionary.get(), "محمد", 0);
  for (const char* heading : {"### 3. ", "### 4. ", "### 5. ", "### 6. ", "### 7. "}) {
    EXPECT_NE(report.find(heading), std::string::npos) << heading;
  }
}

TEST(ExportFileName, KeepsLettersDigitsDashAndUnderscore) {
  // The 28 letters followed by their first 12. The file name keeps 30 letters, so it ends two
  // letters into the repeat; the cut counts letters, not bytes, of which each takes two.
  const std::string forty = "ابجدهوزحطیکلمنسعفصقرشتثخذضظغابجدهوزحطیکل";
  struct Case {
    std::string input;
    std::string expected;
  };
  // Dots, slashes and backslashes go, so the input cannot name another folder. Spaces and joiners
  // go too, Persian digits stay, and an input with nothing left becomes "export". The 7 is the
  // seconds argument.
  const std::vector<Case> cases = {
      {forty, "ابجدهوزحطیکلمنسعفصقرشتثخذضظغاب_7.txt"},
      {"?!.,:;", "export_7.txt"},
      {"", "export_7.txt"},
      {"   ", "export_7.txt"},
      {"سلام دنیا", "سلامدنیا_7.txt"},
      {"../a-b_c.d/e\\f", "a-b_cdef_7.txt"},
      {"نامه\u200cها ۱۲", "نامهها۱۲_7.txt"},
      {"  word two\t", "wordtwo_7.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(export_file_name(c.input, 7), c.expected) << c.input;
}

// Gives each test a folder named after the process and the test, so runs side by side do not meet,
// and clears what an earlier run may have left there. The data folder "app" is only named, not
// made, which leaves its creation to export_txt.
class ExportTxtFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / fmt::format("velmora_export_{}_{}", ::getpid(),
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    paths_.app_data_dir = root_ / "app";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  PathResolver paths_;
};

TEST_F(ExportTxtFiles, WritesTheReportIntoExports) {
  const Result<std::string> outcome = export_txt(paths_, nullptr, "سلام دنیا", 42);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  const fs::path expected = root_ / "app" / "exports" / "سلامدنیا_42.txt";
  EXPECT_EQ(outcome.value(), expected.string());
  EXPECT_EQ(read_file(expected), combined_report(nullptr, "سلام دنیا", 42));
}

// Two phrases sharing their first 30 letters, exported in one second, share a name: both are kept.
TEST_F(ExportTxtFiles, ExportsInOneSecondAreNumberedNotReplaced) {
  // 32 letters, two more than a file name keeps, so the differing last words fall behind the cut
  // and both inputs get one name.
  const std::string shared = "ابجدهوزحطیکلمنسعفصقرشتثخذضظغابجد";
  const std::string first_input = shared + " محمد";
  const std::string second_input = shared + " علی";
  // Confirms that the names really clash; without that the test would prove nothing about
  // numbering.
  ASSERT_EQ(export_file_name(first_input, 9), export_file_name(second_input, 9));
  const auto dictionary = dictionary_of("ابج\n");
  const Result<std::string> first = export_txt(paths_, dictionary.get(), first_input, 9);
  const Result<std::string> second = export_txt(paths_, dictionary.get(), second_input, 9);
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(second.ok()) << second.error();
  const fs::path exports = root_ / "app" / "exports";
  // Taking off the 4 characters of ".txt" gives the stem, since the number goes between the stem
  // and the extension.
  const std::string stem = export_file_name(first_input, 9).substr(0, export_file_name(first_input, 9).size() - 4);
  EXPECT_EQ(fs::path(first.value()), exports / (stem + ".txt"));
  EXPECT_EQ(fs::path(second.value()), exports / (stem + "_1.txt"));
  EXPECT_EQ(read_file(first.value()), combined_report(dictionary.get(), first_input, 9));
  EXPECT_EQ(read_file(second.value()), combined_report(dictionary.get(), second_input, 9));
}

// A file or a link already under the name is left as it is, never written through.
TEST_F(ExportTxtFiles, PlantedLinkAtTheTargetIsNotFollowed) {
  const fs::path exports = root_ / "app" / "exports";
  fs::create_directories(exports);
  std::ofstream(root_ / "victim") << "keep";
  // The link leads to an existing file, so a write through it would show as changed text in
  // victim. The export has to move on to the name with _1 instead.
  fs::create_symlink(root_ / "victim", exports / "ابج_9.txt");
  const Result<std::string> outcome = export_txt(paths_, nullptr, "ابج", 9);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(read_file(root_ / "victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(exports / "ابج_9.txt"));
  EXPECT_EQ(fs::path(outcome.value()), exports / "ابج_9_1.txt");
  EXPECT_EQ(read_file(exports / "ابج_9_1.txt"), combined_report(nullptr, "ابج", 9));
}

TEST_F(ExportTxtFiles, UnknownDataFolderFails) {
  // A resolver made this way has no data folder, only the reason for it, and export_txt returns
  // that reason behind the "app_data_dir: " prefix.
  PathResolver unknown;
  unknown.app_data_dir_error = "HOME is not set";
  const Result<std::string> outcome = export_txt(unknown, nullptr, "ابج", 1);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "app_data_dir: HOME is not set");
}

TEST_F(ExportTxtFiles, FolderThatCannotBeMadeFails) {
  // With a plain file called "app", no exports folder can be made below it. The data folder itself
  // is known here, so the error must not carry the prefix used for an unknown one.
  std::ofstream(root_ / "app") << "a file where the folder should be";
  const Result<std::string> outcome = export_txt(paths_, nullptr, "ابج", 1);
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.error().empty());
  EXPECT_EQ(outcome.error().find("app_data_dir"), std::string::npos);
}

TEST_F(ExportTxtFiles, CurrentTimeNamesTheFile) {
  // The clock is read before and after the call, because the second may change while the export
  // runs; the stamp may lie anywhere between the two.
  const auto before = static_cast<std::uint64_t>(::time(nullptr));
  const Result<std::string> outcome = export_txt(paths_, nullptr, "ابج");
  const auto after = static_cast<std::uint64_t>(::time(nullptr));
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  const std::string name = fs::path(outcome.value()).filename().string();
  ASSERT_EQ(name.rfind("ابج_", 0), 0u);
  // stoull stops at the first character that is not a digit, so the ".txt" after the number does
  // no harm.
  const std::uint64_t seconds = std::stoull(name.substr(std::string("ابج_").size()));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  EXPECT_NE(read_file(outcome.value()).find(fmt::format("تاریخ (unix): {}\n", seconds)), std::string::npos);
}

}  // namespace
}  // namespace velmora
