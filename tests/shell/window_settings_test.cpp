// The window's settings file: what a damaged file gives, that writing leaves no temporary behind, the zoom steps.
#include "shell/window_settings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder. The process id in its name keeps test processes running at
// the same time apart.
class WindowSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("velmora-settings-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "window.json";
  }
  void TearDown() override { fs::remove_all(folder); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // test reads it. Opening truncates, so each sample replaces the last.
  void write_raw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path folder;
  fs::path file;
};

TEST_F(WindowSettingsFile, DamagedOrOutOfRangeGivesTheDefaults) {
  // SetUp creates only the folder, so this read finds no file.
  EXPECT_EQ(read_window_settings(file).zoom, 1.0) << "missing";
  for (const char* text : {"", "{", "[1.5]", "{\"zoom\": \"1.5\"}", "{\"zoom\": 0}", "{\"zoom\": -2}", "{\"zoom\": 40}",
                           "{\"zoom\": null}", "\xff\xfe"}) {
    write_raw(text);
    EXPECT_EQ(read_window_settings(file).zoom, 1.0) << text;
  }
  write_raw("{\"zoom\": 1.25, \"other\": true}");
  EXPECT_EQ(read_window_settings(file).zoom, 1.25);
}

TEST_F(WindowSettingsFile, WriteReplacesTheFileAndLeavesNoTemporary) {
  write_raw("{ damaged");
  ASSERT_TRUE(write_window_settings(file, {1.5}));
  EXPECT_EQ(read_window_settings(file).zoom, 1.5);
  ASSERT_TRUE(write_window_settings(file, {0.8}));
  EXPECT_EQ(read_window_settings(file).zoom, 0.8);
  // Counting every entry catches a leftover temporary whatever its name.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "window.json");
  }
  EXPECT_EQ(entries, 1);

  // A folder standing where the file should go: the write fails instead of pretending.
  fs::remove(file);
  // The child keeps the folder non-empty, so a file cannot simply take its place.
  fs::create_directories(file / "x");
  EXPECT_FALSE(write_window_settings(file, {1.1}));
}

TEST(WindowZoom, StepsUpAndDownAndStopsAtTheEnds) {
  EXPECT_EQ(next_zoom(1.0, +1), 1.1);
  EXPECT_EQ(next_zoom(1.0, -1), 0.9);
  EXPECT_EQ(next_zoom(1.17, +1), 1.25) << "an odd value joins the steps";
  EXPECT_EQ(next_zoom(1.17, -1), 1.1);
  EXPECT_EQ(next_zoom(3.0, +1), 3.0);
  EXPECT_EQ(next_zoom(0.5, -1), 0.5);
  double zoom = 1.0;
  // Steps beyond the top must not add up: if they were counted, five steps down would not get back
  // to 1.25.
  for (int i = 0; i < 20; ++i) zoom = next_zoom(zoom, +1);
  for (int i = 0; i < 5; ++i) zoom = next_zoom(zoom, -1);
  EXPECT_EQ(zoom, 1.25);
}

}  // namespace
}  // namespace velmora
