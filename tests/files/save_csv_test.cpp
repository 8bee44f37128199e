// Tests for saving CSV tables: exact bytes, the collision rule, nothing left under a temporary name.
#include "files/save_text.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include <fmt/core.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Saves two CSV tables whose names clean up to the same text, and checks the names chosen, the
// exact bytes and the number of files left in the folder.
std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

TEST(SaveCsv, WritesBytesAndNeverOverwrites) {
  const fs::path folder = fs::temp_directory_path() / fmt::format("velmora-csv-{:x}", std::random_device{}());
  fs::create_directories(folder);
  // The byte order mark and the CRLF line ends are part of the table and have to reach the disk
  // unchanged.
  const std::string table = "\xEF\xBB\xBFمتن,ابجد کبیر\r\nمحمد,92\r\n";

  // Slashes, dots and outer blanks go, which leaves "wordslist". The second save asks for that
  // very name and so has to become wordslist_1.
  const auto first = save_csv_in(folder, " words/../list ", table);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(fs::path(first.value()).filename(), "wordslist.csv");
  EXPECT_EQ(read_all(first.value()), table);

  const auto second = save_csv_in(folder, "wordslist", "other");
  ASSERT_TRUE(second);
  EXPECT_EQ(fs::path(second.value()).filename(), "wordslist_1.csv");
  EXPECT_EQ(read_all(first.value()), table);

  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2u);
  // A missing folder is an error here; it is not created.
  EXPECT_FALSE(save_csv_in(folder / "missing", "x", "y"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
