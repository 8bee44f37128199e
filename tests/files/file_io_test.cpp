// Tests for crash-safe writes: a killed, full or failing write never leaves a partial file under the final
// name, and a planted link is never written through.
#include "files/file_io.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/save_text.hpp"
#include "small_disk.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives the file-writing functions into trouble: a killed process, a full or read-only disk, a
// file-size limit, and links or files already in place. Each fixture test works in a new folder
// made by mkdtemp and judges the result by listing that folder and reading files back. A save that
// fails must return its cause and leave no temporary file. A killed one cannot tidy up after
// itself, so its leftovers are the business of remove_stale_temporaries.
class FileIo : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/velmora-io-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to let tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

TEST_F(FileIo, KilledDuringALargeSaveLeavesNothingUnderTheFinalName) {
  // 256 MiB, so that the write takes long enough for the parent to catch it half done.
  const std::string content(256u << 20, 'r');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child ends with _exit on both outcomes; returning from here would run the remaining tests
  // and the fixture's clean-up a second time, in the child.
  if (child == 0) {
    const Result<std::string> saved = save_text_in(folder_, "report", content);
    ::_exit(saved.ok() ? 0 : 1);
  }
  // Kill it once the temporary file has begun to fill.
  bool writing = false;
  // Up to 20000 rounds with a sleep of 1 ms each, so a save that never starts ends the wait after
  // some 20 seconds instead of hanging the test.
  for (int i = 0; i < 20000 && !writing; ++i) {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      std::error_code ec;
      if (fs::file_size(entry.path(), ec) > 0) writing = true;
    }
    if (!writing) std::this_thread::sleep_for(1ms);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked only after waitpid, so that a failure here leaves no child process behind.
  ASSERT_TRUE(writing) << "the save never started writing";
  // A child that exited by itself had finished its save, and the check on the final name would
  // then say nothing about a kill.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save finished before it could be killed";
  for (const std::string& name : entries(folder_)) EXPECT_NE(name, "report.txt");
}

TEST_F(FileIo, FullDiskFailsWithItsCauseAndLeavesNothing) {
  SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs to fill (needs root): " << disk.why_not();
  // 1 MiB on a disk of 64 KiB, so the space runs out while the content is being written.
  const Result<std::string> saved = save_text_in(disk.path(), "report", std::string(1 << 20, 'f'));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), file_error_text(ENOSPC));
  EXPECT_TRUE(entries(disk.path()).empty());

  const Status replaced = write_file_replacing(disk.path() / "export.txt", std::string(1 << 20, 'e'));
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.error(), file_error_text(ENOSPC));
  EXPECT_TRUE(entries(disk.path()).empty());
}

// The cause has to come through as EROFS, so that the user is told about the disk and not just
// that saving failed.
TEST_F(FileIo, ReadOnlyDiskFailsWithItsCause) {
  SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs (needs root): " << disk.why_not();
  ASSERT_TRUE(disk.make_read_only());
  const Result<std::string> saved = save_text_in(disk.path(), "report", "x");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), file_error_text(EROFS));
}

// What a user can fix is said in Persian with what to do; nothing of the system's English gets through.
TEST(FileErrorText, FaultsAUserCanFixArePersianSentences) {
  std::vector<std::string> seen;
  for (const int error : {ENOSPC, EROFS, ENAMETOOLONG, EACCES}) {
    const std::string text = file_error_text(error);
    SCOPED_TRACE(system_error_text(error));
    EXPECT_EQ(text.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << text;
    EXPECT_NE(text.find("؛"), std::string::npos) << "says what to do: " << text;
    // seen holds the sentences met so far; a count of 0 means that no two of the four faults share
    // one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
    seen.push_back(text);
  }
  // EIO stands for faults outside that group, for which the system's own text is passed on.
  EXPECT_EQ(file_error_text(EIO), system_error_text(EIO));
}

// A save killed mid-write leaves its temporary file; the next start removes it, but not one that
// another process may be writing now, and nothing that is not ours.
TEST_F(FileIo, StaleTemporariesAreRemoved) {
  const auto age = [&](const std::string& name, std::chrono::hours hours) {
    std::ofstream(folder_ / name) << std::string(1024, 't');
    fs::last_write_time(folder_ / name, fs::file_time_type::clock::now() - hours);
  };
  age(".velmora-0123456789abcdef.tmp", 3h);
  age(".velmora-fedcba9876543210.tmp", 0h);
  age(".velmora-notes.tmp", 3h);
  age("report.txt", 3h);
  fs::create_directory(folder_ / ".velmora-aaaaaaaaaaaaaaaa.tmp");
  fs::last_write_time(folder_ / ".velmora-aaaaaaaaaaaaaaaa.tmp", fs::file_time_type::clock::now() - 3h);
  EXPECT_EQ(remove_stale_temporaries(folder_, 1h), 1u);
  EXPECT_EQ(entries(folder_),
            (std::vector<std::string>{".velmora-aaaaaaaaaaaaaaaa.tmp", ".velmora-fedcba9876543210.tmp",
                                      ".velmora-notes.tmp", "report.txt"}));
  EXPECT_EQ(remove_stale_temporaries(folder_ / "missing", 1h), 0u);
}

// The same path for any user: a write error from the system, here a file-size limit.
TEST_F(FileIo, WriteErrorLeavesTheOldFileAndNoTemporary) {
  std::ofstream(folder_ / "export.txt") << "old";
  {
    const FileSizeLimit limit(4096);
    // 65536 bytes against a limit of 4096, so the write breaks off partway. The block ends the
    // life of the limit before the folder is checked.
    const Status replaced = write_file_replacing(folder_ / "export.txt", std::string(65536, 'n'));
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error(), system_error_text(EFBIG));
    const Result<std::string> saved = save_text_in(folder_, "report", std::string(65536, 'n'));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), system_error_text(EFBIG));
  }
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"export.txt"});
  EXPECT_EQ(slurp(folder_ / "export.txt"), "old");
}

// Replacing acts on the name itself: the link gives way to a regular file and victim keeps its
// text. The closing list also shows that no temporary file remains.
TEST_F(FileIo, ReplacingALinkReplacesTheLinkNotItsTarget) {
  std::ofstream(folder_ / "victim") << "keep";
  fs::create_symlink(folder_ / "victim", folder_ / "export.txt");
  ASSERT_TRUE(write_file_replacing(folder_ / "export.txt", "report").ok());
  EXPECT_EQ(slurp(folder_ / "victim"), "keep");
  EXPECT_FALSE(fs::is_symlink(folder_ / "export.txt"));
  EXPECT_EQ(slurp(folder_ / "export.txt"), "report");
  EXPECT_EQ(entries(folder_), (std::vector<std::string>{"export.txt", "victim"}));
}

TEST_F(FileIo, TemporaryFileRefusesAnythingAlreadyAtItsName) {
  std::ofstream(folder_ / "victim") << "keep";
  fs::create_symlink(folder_ / "victim", folder_ / "link");
  // A check that follows links would take this name for free, and creating through it would make
  // "nowhere"; the last line of the test rules that out.
  fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
  for (const char* name : {"victim", "link", "dangling"}) {
    EXPECT_FALSE(TemporaryFile::create(folder_ / name).ok()) << name;
  }
  EXPECT_EQ(slurp(folder_ / "victim"), "keep");
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}

}  // namespace
}  // namespace velmora
