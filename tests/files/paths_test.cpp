// Tests for the data folder rule and where the per-user folder comes from.
#include "files/paths.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Sets or clears one variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct EnvCase {
  const char* name;
  const char* xdg;
  const char* home;
  std::optional<std::string> expected;  // none: the folder is unknown
};

class AppDataDir : public testing::TestWithParam<EnvCase> {};

TEST_P(AppDataDir, FollowsXdgThenHome) {
  const EnvCase& c = GetParam();
  // Both variables have to be in place before from_environment reads them, and they are put back
  // when the test ends, even if an ASSERT leaves early.
  ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
  ScopedEnv home("HOME", c.home);
  const PathResolver paths = PathResolver::from_environment();
  if (c.expected) {
    ASSERT_TRUE(paths.app_data_dir);
    // The slash and the macro are joined by the compiler as neighbouring literals, so the macro
    // must expand to a quoted string.
    EXPECT_EQ(paths.app_data_dir->string(), *c.expected + "/" VELMORA_TEST_APP_ID);
    EXPECT_TRUE(paths.app_data_dir_error.empty());
  } else {
    // An unknown folder has to come with a reason, just as a known one must leave the error empty.
    EXPECT_FALSE(paths.app_data_dir);
    EXPECT_FALSE(paths.app_data_dir_error.empty());
  }
  EXPECT_FALSE(paths.resource_dir.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AppDataDir,
                         testing::Values(EnvCase{"xdg", "/x/data", "/home/u", "/x/data"},
                                         EnvCase{"home", nullptr, "/home/u", "/home/u/.local/share"},
                                         EnvCase{"empty_xdg", "", "/home/u", "/home/u/.local/share"},
                                         EnvCase{"relative_xdg", "rel/data", "/home/u", "/home/u/.local/share"},
                                         EnvCase{"neither", nullptr, nullptr, std::nullopt},
                                         EnvCase{"relative_home", nullptr, "rel", std::nullopt}),
                         [](const testing::TestParamInfo<EnvCase>& name) { return std::string(name.param.name); });

class DataDir : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("velmora-paths-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataDir, CreatesTheFolderAndSaysSoEveryCall) {
  PathResolver paths;
  paths.app_data_dir = root_ / "a" / "b";
  std::vector<std::string> lines;
  const Diagnostics collect([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(data_dir(paths, collect), root_ / "a" / "b");
  // The folder exists by now, yet the second call has to report the same line again.
  EXPECT_EQ(data_dir(paths, collect), root_ / "a" / "b");
  const std::string line = "[paths] app_data_dir: " + (root_ / "a" / "b").string();
  EXPECT_EQ(lines, (std::vector<std::string>{line, line}));
  EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
}

// A save cut short leaves its temporary behind: an old one goes at the next start, in every folder the
// program saves into; a young one may be another process's save and stays.
TEST_F(DataDir, OldTemporariesGoFromEveryFolderSavedInto) {
  PathResolver paths;
  paths.app_data_dir = root_;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  std::vector<fs::path> stale, young;
  for (const fs::path& folder : {root_, root_ / "exports", root_ / "rules", root_ / "texts"}) {
    fs::create_directories(folder);
    for (const char* digits : {"0123456789abcdef", "fedcba9876543210"}) {
      const fs::path file = folder / (std::string(".velmora-") + digits + ".tmp");
      std::ofstream(file) << "x";
      (digits[0] == '0' ? stale : young).push_back(file);
    }
    fs::last_write_time(stale.back(), old);
  }
  remove_stale_saves(paths);
  for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : young) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(DataDir, FallsBackToDataUnderTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(root_);
  std::vector<std::string> lines;
  const fs::path folder =
      data_dir(PathResolver{}, Diagnostics([&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_EQ(lines, std::vector<std::string>{"[paths] app_data_dir: data"});
  EXPECT_TRUE(fs::is_directory(root_ / "data"));
  fs::current_path(previous);
  EXPECT_EQ(folder, fs::path("data"));
}

TEST_F(DataDir, AFolderThatCannotBeMadeIsStillReturned) {
  PathResolver paths;
  paths.app_data_dir = root_ / "file" / "data";
  { std::ofstream(root_ / "file") << "x"; }
  // The parent is a regular file, so the folder cannot be made. The caller still gets the path,
  // and a Diagnostics without a callback must be accepted.
  EXPECT_EQ(data_dir(paths, Diagnostics{}), root_ / "file" / "data");
}

}  // namespace
}  // namespace velmora
