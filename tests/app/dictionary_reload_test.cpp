// Searches through the command table while reloads install new dictionaries: each search sees one
// whole dictionary, never a mix or a freed one (run under ThreadSanitizer by scripts/test --tsan).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_table.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

using nlohmann::json;
using Words = std::vector<std::string>;

TEST(DictionaryReload, SearchesSeeOneWholeDictionaryWhileLoadsInstall) {
  // Every word is 92 (م ح م د reordered); the two lists differ in words and order.
  const std::string first_list = "محمد\nحمدم\n";
  const std::string second_list = "مدحم\nدمحم\nمحمد\n";
  const Words first{"محمد", "حمدم"};
  const Words second{"مدحم", "دمحم", "محمد"};

  AppContext context{{}, PathResolver{}};
  context.state.install_dictionary(build_dictionary(DictionarySources{first_list, {}, {}, {}}));
  const json args = {{"target", 92}, {"maxLen", 10}, {"exclude", ""}, {"system", "kabir"}};

  const InvokeResult before = invoke_command(context, "search_abjad", json(args));
  ASSERT_TRUE(before.ok()) << before.error();
  ASSERT_EQ(before.value().get<Words>(), first);

  std::atomic<bool> done = false;
  std::atomic<int> searches = 0;
  std::atomic<int> torn = 0;
  std::vector<std::jthread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        const InvokeResult result = invoke_command(context, "search_abjad", json(args));
        const Words found = result.ok() ? result.value().get<Words>() : Words{};
        if (found != first && found != second) ++torn;
        ++searches;
      }
    });
  }
  // Each reload builds a fresh dictionary, as a load does, and drops the old one once readers let go.
  for (int load = 0; load < 200 || searches < 20; ++load) {
    const std::string& list = load % 2 ? first_list : second_list;
    context.state.install_dictionary(build_dictionary(DictionarySources{list, {}, {}, {}}));
  }
  done = true;
  readers.clear();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace velmora
