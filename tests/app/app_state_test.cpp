// The dictionary slot: a reader keeps the dictionary it took while a newer one is installed.
#include "app/app_state.hpp"

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

// A real two-word dictionary, built the way a load builds one.
std::shared_ptr<const Dictionary> two_words(std::string_view first, std::string_view second) {
  const std::string words = std::string(first) + "\n" + std::string(second) + "\n";
  return build_dictionary(DictionarySources{words, std::nullopt, std::nullopt, {}});
}

TEST(AppState, EmptyUntilInstalledThenReplaced) {
  AppState state;
  EXPECT_EQ(state.take_dictionary(), nullptr);
  const auto first = two_words("محمد", "علی");
  const auto second = two_words("آب", "باد");
  ASSERT_EQ(first->words.size(), 2u);
  state.install_dictionary(first);
  const auto held = state.take_dictionary();
  state.install_dictionary(second);
  EXPECT_EQ(held, first);  // the reader keeps what it took
  EXPECT_EQ(held->words[0].text, "محمد");
  EXPECT_EQ(state.take_dictionary(), second);
}

TEST(AppState, ReadersNeverSeeATornSlotDuringReloads) {
  // Each installed dictionary is a real one; its place in `installed` is its generation.
  std::vector<std::shared_ptr<const Dictionary>> installed;
  std::map<const Dictionary*, int> generation;
  for (int g = 0; g <= 2000; ++g) {
    installed.push_back(two_words("محمد", g % 2 == 0 ? "علی" : "حسن"));
    generation[installed.back().get()] = g;
  }
  AppState state;
  state.install_dictionary(installed[0]);
  std::atomic<bool> done = false;
  std::atomic<int> bad = 0;
  std::vector<std::jthread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      int last = 0;
      while (!done) {
        const auto d = state.take_dictionary();
        const auto known = d ? generation.find(d.get()) : generation.end();
        if (known == generation.end() || known->second < last || d->words.size() != 2) {
          ++bad;
          continue;
        }
        last = known->second;
      }
    });
  }
  for (std::size_t g = 1; g < installed.size(); ++g) state.install_dictionary(installed[g]);
  done = true;
  readers.clear();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(state.take_dictionary(), installed.back());
}

}  // namespace
}  // namespace velmora
