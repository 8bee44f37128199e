// Tests for saved texts: name cleaning, collisions, escaping attempts and the exports folder.
#include "files/save_text.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <fstream>
#include <string>

#include "files/file_io.hpp"

using namespace std::string_literals;

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Tests saving texts under names typed by a user. The fixture points the data folder at a place
// that does not exist yet, and its save helper calls save_text, checks that the file landed
// directly in the exports folder, and returns only its name. Most tests compare that name with the
// expected one, while others prepare files, folders or links there first to force a collision or
// an error. The disk is always read back through the standard library, not through the code under
// test.
class SaveText : public testing::Test {
 protected:
  void SetUp() override {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // parameterised names hold a slash
    root_ = fs::temp_directory_path() / ("velmora-save-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(root_);
    fs::create_directories(root_);
    paths_.app_data_dir = root_ / "app";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path exports() const { return root_ / "app" / "exports"; }
  // Saves and returns the written file's name inside the exports folder.
  std::string save(std::string_view name, std::string_view content = "x") {
    const Result<std::string> result = save_text(paths_, name, content);
    EXPECT_TRUE(result.ok()) << result.error();
    const fs::path written(result.value());
    EXPECT_EQ(written.parent_path(), exports());
    return written.filename().string();
  }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
  PathResolver paths_;
};

struct NameCase {
  const char* filename;
  const char* saved_as;
};

// SaveText already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FileNames : public SaveText, public testing::WithParamInterface<NameCase> {};

TEST_P(FileNames, AreCleanedInsideTheFolder) { EXPECT_EQ(save(GetParam().filename), GetParam().saved_as); }

INSTANTIATE_TEST_SUITE_P(Cases, FileNames,
                         testing::Values(NameCase{"", "output.txt"}, NameCase{"   ", "output.txt"},
                                         NameCase{"  report گزارش  ", "report گزارش.txt"}, NameCase{"../x", "x.txt"},
                                         NameCase{"..", "output.txt"}, NameCase{"/etc/passwd", "etcpasswd.txt"},
                                         NameCase{"..\\..\\win", "win.txt"}, NameCase{"???", "output.txt"},
                                         NameCase{"!!!", "output.txt"}, NameCase{"! ? !", "output.txt"},
                                         NameCase{"? نام ?", "نام.txt"}, NameCase{"notes.txt", "notestxt.txt"},
                                         NameCase{"a:b\"c*d|e", "abcde.txt"}, NameCase{"گزارش ۱۲۳", "گزارش ۱۲۳.txt"},
                                         NameCase{"می\u200cخواهم", "می\u200cخواهم.txt"},
                                         NameCase{"مقایسه نام\u200cها", "مقایسه نام\u200cها.txt"},
                                         NameCase{"\u200cنام\u200c", "نام.txt"}, NameCase{"نام \u200cها", "نام ها.txt"},
                                         NameCase{"نام\u200c\u200cها", "نام\u200cها.txt"},
                                         NameCase{"tab\there-and_more", "tabhere-and_more.txt"},
                                         NameCase{"Ⅻ½", "Ⅻ½.txt"}, NameCase{"\xff\xfe", "output.txt"}));

TEST_F(SaveText, RepeatedNamesCountUpAndNeverOverwrite) {
  EXPECT_EQ(save("name", "first"), "name.txt");
  EXPECT_EQ(save("name", "second"), "name_1.txt");
  EXPECT_EQ(save("name", "third"), "name_2.txt");
  EXPECT_EQ(slurp(exports() / "name.txt"), "first");
  EXPECT_EQ(slurp(exports() / "name_1.txt"), "second");
  EXPECT_EQ(save("", ""), "output.txt");
  // An empty and a blank name share the fallback "output", so the second one is numbered like any
  // other repeat.
  EXPECT_EQ(save(" ", ""), "output_1.txt");
}

TEST_F(SaveText, CounterGoesOnPast999) {
  fs::create_directories(exports());
  std::ofstream(exports() / "many.txt") << "keep";
  // Fills the plain name and the numbers 1 to 999, so the first free one is 1000 and the counter
  // cannot stop at three digits.
  for (int i = 1; i <= 999; ++i) std::ofstream(exports() / ("many_" + std::to_string(i) + ".txt")) << i;
  EXPECT_EQ(save("many", "new"), "many_1000.txt");
  EXPECT_EQ(slurp(exports() / "many_999.txt"), "999");
  EXPECT_EQ(slurp(exports() / "many.txt"), "keep");
}

TEST_F(SaveText, CopiesCountOnFromTheNumbersAlreadyTaken) {
  fs::create_directories(exports());
  // Names that only look like copies of «log»: other stems, other extensions, other spellings of a number.
  // A gap among the copies is filled first.
  for (const char* other : {"log_2.csv", "log_x.txt", "log_02.txt", "log_.txt", "log_3", "logbook_2.txt", "log 2.txt",
                            "alog_2.txt", "log_99999999999999999999.txt"}) {
    std::ofstream(exports() / other) << "other";
  }
  for (const char* copy : {"log.txt", "log_1.txt", "log_3.txt"}) std::ofstream(exports() / copy) << "copy";
  EXPECT_EQ(save("log", "a"), "log_2.txt");
  EXPECT_EQ(save("log", "b"), "log_4.txt");
  EXPECT_EQ(save("log", "c"), "log_5.txt");
  EXPECT_EQ(slurp(exports() / "log_3.txt"), "copy");
  EXPECT_EQ(slurp(exports() / "log_02.txt"), "other");
  EXPECT_EQ(save("logbook", "d"), "logbook.txt");
}

TEST_F(SaveText, FoldersAndLinksUnderTheNameAreSkipped) {
  fs::create_directories(exports() / "x.txt");
  const fs::path outside = root_ / "outside.txt";
  // The target does not exist, so following the link would find the name free and create a file
  // outside the exports folder.
  fs::create_symlink(outside, exports() / "x_1.txt");
  EXPECT_EQ(save("x", "data"), "x_2.txt");
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(SaveText, ContentIsWrittenByteForByte) {
  // The s suffix builds a std::string of the full length; as a plain literal the text would end at
  // the zero byte and "end" would go untested.
  const std::string content = "line\r\nسطر\n\0end"s;
  const std::string name = save("bytes", content);
  EXPECT_EQ(slurp(exports() / name), content);
  EXPECT_EQ(fs::file_size(exports() / save("empty", "")), 0u);
}

TEST_F(SaveText, TooLongNameFailsWithAPersianSentence) {
  std::string name;
  // 300 letters of two bytes each give 600 bytes, well over the 255 that Linux file systems
  // commonly allow for a name.
  for (int i = 0; i < 300; ++i) name += "س";
  const Result<std::string> result = save_text(paths_, name, "x");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), file_error_text(ENAMETOOLONG));
  EXPECT_EQ(result.error().find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
  // The exports folder has been made by then, but the failed save must not leave a temporary file
  // in it.
  EXPECT_TRUE(fs::is_empty(exports()));
}

TEST_F(SaveText, UnknownDataFolder) {
  PathResolver unknown;
  unknown.app_data_dir_error = "no home";
  EXPECT_EQ(save_text(unknown, "a", "b").error(), "app_data_dir: no home");
  // exports_dir returns the bare reason, while save_text puts "app_data_dir: " in front of it.
  EXPECT_EQ(exports_dir(unknown).error(), "no home");
}

TEST_F(SaveText, ExportsFolderThatCannotBeMade) {
  std::ofstream(root_ / "app") << "a file where the folder should be";
  const Result<std::string> saved = save_text(paths_, "a", "b");
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find(exports().string()), std::string::npos) << saved.error();
  // Naming a folder that is not there would send the user looking in vain.
  const Result<std::string> folder = exports_dir(paths_);
  ASSERT_FALSE(folder.ok());
  // Both calls meet the same obstacle and must describe it with the same text.
  EXPECT_EQ(folder.error(), saved.error());
  // The same when "exports" itself is a file.
  fs::remove(root_ / "app");
  fs::create_directories(root_ / "app");
  std::ofstream(exports()) << "a file named like the folder";
  EXPECT_FALSE(exports_dir(paths_).ok());
  EXPECT_FALSE(save_text(paths_, "a", "b").ok());
}

TEST_F(SaveText, ExportsDirCreatesAndNamesTheFolder) {
  const Result<std::string> folder = exports_dir(paths_);
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), exports().string());
  EXPECT_TRUE(fs::is_directory(exports()));
}

}  // namespace
}  // namespace velmora
