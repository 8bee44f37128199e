// Tests for the per-tab history file: order, duplicates, the limit, damaged files and tabs kept apart.
#include "files/history.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include <fmt/core.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Tests the history kept in one file per folder, with a separate list for each tab. Each test gets
// its own folder with a random name and writes the file directly when it needs damaged content.
// The list and add helpers unwrap the result, so they are for calls expected to succeed; refusals
// are tested on history_add itself. Nothing is held in memory between calls, so what list returns
// has to come from the file.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / fmt::format("velmora-history-{:x}", std::random_device{}());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write_file(std::string_view content) { std::ofstream(folder_ / HISTORY_FILE_NAME) << content; }
  std::vector<std::string> list(HistoryTab tab) { return history_list(folder_, tab).value(); }
  std::vector<std::string> add(HistoryTab tab, std::string_view input) {
    return history_add(folder_, tab, input).value();
  }

  fs::path folder_;
};

TEST_F(HistoryTest, MostRecentFirstWithoutDuplicates) {
  EXPECT_TRUE(list(HistoryTab::jafr).empty());
  add(HistoryTab::jafr, "محمد");
  // Blanks around an input are cut before it is stored, so this one comes back as "786".
  add(HistoryTab::jafr, "  786 ");
  add(HistoryTab::jafr, "علی");
  // Adding a known entry moves it to the front instead of storing it twice.
  EXPECT_EQ(add(HistoryTab::jafr, "محمد"), (std::vector<std::string>{"محمد", "علی", "786"}));
  EXPECT_EQ(list(HistoryTab::jafr), (std::vector<std::string>{"محمد", "علی", "786"}));
  // Blank and over-long inputs are not remembered; the over-long one is refused with a reason.
  EXPECT_EQ(add(HistoryTab::jafr, "   "), list(HistoryTab::jafr));
  const auto too_long = history_add(folder_, HistoryTab::jafr, std::string(HISTORY_MAX_ENTRY_BYTES + 1, 'x'));
  ASSERT_FALSE(too_long);
  EXPECT_NE(too_long.error().find(std::to_string(HISTORY_MAX_ENTRY_BYTES)), std::string::npos) << too_long.error();
  EXPECT_EQ(list(HistoryTab::jafr).size(), 3u);
  // The limit is inclusive: an entry of exactly the maximum length is still stored.
  EXPECT_TRUE(history_add(folder_, HistoryTab::jafr, std::string(HISTORY_MAX_ENTRY_BYTES, 'x')));
}

// The window and the browser mode may add at the same moment: every addition must survive.
TEST_F(HistoryTest, ConcurrentProcessesLoseNoEntry) {
  constexpr int kEach = 40;
  const auto add_many = [&](HistoryTab tab, char who) {
    for (int i = 0; i < kEach; ++i) {
      if (!history_add(folder_, tab, fmt::format("{}{}", who, i))) return false;
    }
    return true;
  };
  struct Case {
    const char* why;
    HistoryTab tab_a;
    HistoryTab tab_b;
  };
  for (const Case& c :
       {Case{"one tab", HistoryTab::jafr, HistoryTab::jafr}, Case{"two tabs", HistoryTab::jafr, HistoryTab::dict}}) {
    SCOPED_TRACE(c.why);
    fs::remove(folder_ / HISTORY_FILE_NAME);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(add_many(c.tab_b, 'b') ? 0 : 1);
    EXPECT_TRUE(add_many(c.tab_a, 'a'));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::size_t kept = c.tab_a == c.tab_b ? list(c.tab_a).size() : list(c.tab_a).size() + list(c.tab_b).size();
    EXPECT_EQ(kept, 2u * kEach);
  }
}

// After n inputs a tab holds the latest min(n, 100), most recent first: around the limit, and far past it.
TEST_F(HistoryTest, KeepsOnlyTheLatestHundred) {
  for (const int added : {1, 99, 100, 101, 102, 130, 250}) {
    SCOPED_TRACE(fmt::format("{} inputs", added));
    history_clear(folder_, HistoryTab::wafq).value();
    std::vector<std::string> answered;
    for (int i = 0; i < added; ++i) answered = add(HistoryTab::wafq, std::to_string(i));
    std::vector<std::string> latest;
    for (int i = added - 1; i >= std::max(0, added - 100); --i) latest.push_back(std::to_string(i));
    EXPECT_EQ(answered, latest);
    EXPECT_EQ(list(HistoryTab::wafq), latest);
  }
  // An input already in a full list moves to the front; nothing else is dropped.
  const std::vector<std::string> full = list(HistoryTab::wafq);
  std::vector<std::string> moved = {full.back()};
  moved.insert(moved.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(add(HistoryTab::wafq, full.back()), moved);
}

TEST_F(HistoryTest, TabsAreKeptApartAndClearedOneByOne) {
  add(HistoryTab::jafr, "92");
  add(HistoryTab::dict, "محمد");
  EXPECT_TRUE(history_clear(folder_, HistoryTab::jafr).value().empty());
  EXPECT_TRUE(list(HistoryTab::jafr).empty());
  EXPECT_EQ(list(HistoryTab::dict), (std::vector<std::string>{"محمد"}));
}

TEST_F(HistoryTest, DamagedFileCountsAsEmptyAndIsReplaced) {
  // In turn: JSON cut off midway, valid JSON that is not an object, bytes that are not UTF-8, and
  // a list with a number in it. The last one empties the whole tab, so the good entry "x" is not
  // rescued.
  for (std::string_view damaged : {"{\"jafr\": [\"92\", ", "[1, 2]", "\xff\xfe", "{\"jafr\": [1, \"x\"]}"}) {
    write_file(damaged);
    EXPECT_TRUE(list(HistoryTab::jafr).empty()) << damaged;
    EXPECT_EQ(add(HistoryTab::jafr, "110"), (std::vector<std::string>{"110"})) << damaged;
    EXPECT_EQ(list(HistoryTab::jafr), (std::vector<std::string>{"110"})) << damaged;
  }
  // A damaged tab does not take the healthy ones with it, and no temporary file is left behind.
  write_file(R"({"jafr": "oops", "dict": ["محمد"]})");
  EXPECT_TRUE(list(HistoryTab::jafr).empty());
  add(HistoryTab::jafr, "1");
  // Adding to jafr rewrites the shared file, and the dict entries have to survive that.
  EXPECT_EQ(list(HistoryTab::dict), (std::vector<std::string>{"محمد"}));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace velmora
