// A test with a data folder of its own, made fresh under the system's temporary folder and removed after.
#pragma once

#include <filesystem>
#include <random>
#include <string_view>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "app/command_table.hpp"

namespace velmora::test {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / fmt::format("velmora-test-{:x}", std::random_device{}());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A fresh context over the folder stands for a fresh process: it holds nothing of another's state.
  AppContext context() const {
    PathResolver paths;
    paths.app_data_dir = folder_;
    return AppContext{{}, paths};
  }

  std::filesystem::path folder_;
};

}  // namespace velmora::test
