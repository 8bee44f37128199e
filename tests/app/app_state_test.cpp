// The dictionary slot: a reader keeps the dictionary it took while a newer one is installed.
#include "app/app_state.hpp"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
// Only a stand-in for the handle mechanics; the real store lives elsewhere.
struct Dictionary {
  int generation = 0;
};
namespace {

TEST(AppState, EmptyUntilInstalledThenReplaced) {
  AppState state;
  EXPECT_EQ(state.take_dictionary(), nullptr);
  state.install_dictionary(std::make_shared<const Dictionary>(Dictionary{1}));
  const auto held = state.take_dictionary();
  state.install_dictionary(std::make_shared<const Dictionary>(Dictionary{2}));
  EXPECT_EQ(held->generation, 1);
  EXPECT_EQ(state.take_dictionary()->generation, 2);
}

TEST(AppState, ReadersNeverSeeATornSlotDuringReloads) {
  AppState state;
  state.install_dictionary(std::make_shared<const Dictionary>(Dictionary{0}));
  std::atomic<bool> done = false;
  std::atomic<int> bad = 0;
  std::vector<std::jthread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      int last = 0;
      while (!done) {
        const auto d = state.take_dictionary();
        if (!d || d->generation < last) ++bad;
        if (d) last = d->generation;
      }
    });
  }
  for (int g = 1; g <= 2000; ++g) state.install_dictionary(std::make_shared<const Dictionary>(Dictionary{g}));
  done = true;
  readers.clear();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(state.take_dictionary()->generation, 2000);
}

}  // namespace
}  // namespace velmora
