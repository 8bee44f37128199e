// The chronogram commands through the table: how their arguments are read (years in any digits, calendars
// by key or Persian name, rule sets by name) and what they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <fmt/core.h>

#include "app/command_table.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Calls the chronogram commands by name through invoke_command, so argument decoding and the
// command body are tested together. Each test gets a new AppContext and its own temporary data
// folder, so an installed dictionary or stored file doesn't carry over to the next test. Composing
// needs a dictionary in the context first; valuing and finding run without one. Answers are read
// as JSON, and refusals are compared by error code.
class ChronogramCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps runs that overlap on one machine from deleting each other's folder
    // in TearDown.
    folder_ = fs::temp_directory_path() / fmt::format("velmora-chrono-{:x}", std::random_device{}());
    fs::create_directories(folder_);
    context_ = std::make_unique<AppContext>();
    context_->paths.app_data_dir = folder_;
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Passes a copy, so the caller can still print its arguments when a check fails.
  InvokeResult call(std::string_view name, const json& args) { return invoke_command(*context_, name, json(args)); }

  fs::path folder_;
  std::unique_ptr<AppContext> context_;
};

TEST_F(ChronogramCommandsTest, ValueReadsTheCalendarByKeyOrName) {
  struct Case {
    json args;
    std::int64_t year;
    std::string first_calendar;
  };
  // خاک is 600 + 1 + 20 = 621 and مصلی is 40 + 90 + 30 + 10 = 170, together 791. Subtracting ا
  // gives 790. The Maghribi ص is 60 instead of 90, so the phrase falls to 761 and the added ۳۰
  // restores 791. With no calendar given, hijri comes first.
  const std::vector<Case> cases = {
      {{{"input", "خاک مصلی"}}, 791, "hijri"},
      {{{"input", "خاک مصلی"}, {"calendar", "شمسی"}}, 791, "solar"},
      {{{"input", "خاک مصلی"}, {"calendar", "gregorian"}, {"subtract", "ا"}}, 790, "gregorian"},
      {{{"input", "خاک مصلی"}, {"rules", "مغربی"}, {"add", "۳۰"}}, 791, "hijri"},
  };
  for (const Case& c : cases) {
    const InvokeResult answer = call("chronogram_value", c.args);
    ASSERT_TRUE(answer.ok()) << c.args.dump() << answer.error();
    EXPECT_EQ(answer.value().at("year"), c.year) << c.args.dump();
    EXPECT_EQ(answer.value().at("reading").at("spans").at(0).at("calendar"), c.first_calendar) << c.args.dump();
  }
}

// A year or a count is a JSON number or a text of digits of any script alike.
TEST_F(ChronogramCommandsTest, FindReadsYearsAndCountsAsNumbersOrDigits) {
  const std::string poem = "بهار آمد و گل در باغ خندید\nبجو تاریخش از خاک مصلی\n";
  for (const json& args :
       {json{{"text", poem}, {"year", "۷۹۱"}}, json{{"text", poem}, {"year", "791"}, {"maxWords", 2}},
        json{{"text", poem}, {"year", 791}, {"maxWords", "۲"}},
        json{{"text", poem}, {"year", " 791 "}, {"maxWords", " 2"}},
        json{{"text", poem}, {"from", "٧٩٠"}, {"to", "۷۹۲"}}, json{{"text", poem}, {"from", 790}, {"to", 792}}}) {
    const InvokeResult answer = call("chronogram_find", args);
    ASSERT_TRUE(answer.ok()) << args.dump() << answer.error();
    ASSERT_EQ(answer.value().at("hits").size(), 1u) << args.dump();
    EXPECT_EQ(answer.value().at("hits").at(0).at("text"), "خاک مصلی");
    EXPECT_EQ(answer.value().at("hits").at(0).at("line"), 2);
  }
}

TEST_F(ChronogramCommandsTest, ComposeNeedsTheListAndTakesItsPage) {
  const InvokeResult before = call("chronogram_compose", {{"year", "100"}, {"words", 2}});
  ASSERT_FALSE(before.ok());
  EXPECT_EQ(before.code(), ErrorCode::not_loaded);

  context_->state.install_dictionary(build_dictionary(DictionarySources{"نی\nیل\nلی\nمه\nنه\n", {}, {}, {}}));
  const InvokeResult all =
      call("chronogram_compose", {{"year", "۱۰۰"}, {"words", 2}, {"calendar", "solar"}, {"list", "all"}});
  ASSERT_TRUE(all.ok()) << all.error();
  EXPECT_EQ(all.value().at("total"), 3);
  EXPECT_EQ(all.value().at("reading").at("calendar"), "solar");
  for (const json& args : {json{{"year", "100"}, {"words", 2}, {"offset", 1}, {"limit", 1}, {"list", "all"}},
                           json{{"year", 100}, {"words", "۲"}, {"offset", "۱"}, {"limit", "1"}, {"list", "all"}}}) {
    const InvokeResult page = call("chronogram_compose", args);
    ASSERT_TRUE(page.ok()) << page.error();
    EXPECT_EQ(page.value().at("phrases"), json::array({all.value().at("phrases").at(1)})) << args.dump();
  }
  // Another list loaded in its place is read afresh, under the same rules: یل and لی are 40 each.
  context_->state.install_dictionary(build_dictionary(DictionarySources{"یل\nلی\n", {}, {}, {}}));
  EXPECT_EQ(call("chronogram_compose", {{"year", 100}, {"words", 2}, {"list", "all"}}).value().at("total"), 0);
  EXPECT_EQ(call("chronogram_compose", {{"year", 80}, {"words", 2}, {"list", "all"}}).value().at("total"), 1);
}

// A menkut or mühmel chronogram counts only the dotted or only the undotted letters: خاک مصلی is 610 by its
// dotted letters (خ ی) and 181 by the others.
TEST_F(ChronogramCommandsTest, DottedAndUndottedChronogramsAreFoundAndComposed) {
  const std::string poem = "بهار آمد و گل در باغ خندید\nبجو تاریخش از خاک مصلی\n";
  for (const auto& [letters, year] : {std::pair{"dotted", 610}, std::pair{"undotted", 181}}) {
    const InvokeResult found =
        call("chronogram_find", {{"text", poem}, {"year", year}, {"maxWords", 2}, {"letters", letters}});
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(found.value().at("letters"), letters);
    bool seen = false;
    for (const json& hit : found.value().at("hits")) seen = seen || hit.at("text") == "خاک مصلی";
    EXPECT_TRUE(seen) << letters << found.value().dump();
  }
  // By their dotted letters alone یل and لی are 10 (ی), نی 60; مه has none. By all letters none is 10.
  context_->state.install_dictionary(build_dictionary(DictionarySources{"نی\nیل\nلی\nمه\n", {}, {}, {}}));
  const InvokeResult composed =
      call("chronogram_compose", {{"year", 10}, {"words", 1}, {"letters", "dotted"}, {"list", "all"}});
  ASSERT_TRUE(composed.ok()) << composed.error();
  EXPECT_EQ(composed.value().at("letters"), "dotted");
  EXPECT_EQ(composed.value().at("total"), 2);
  // The same list under all letters right after: the dotted index is not taken for it.
  const InvokeResult all = call("chronogram_compose", {{"year", 10}, {"words", 1}, {"list", "all"}});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.value().at("letters"), "all");
  EXPECT_EQ(all.value().at("total"), 0);
  EXPECT_EQ(call("chronogram_find", {{"text", poem}, {"letters", "menkut"}}).code(), ErrorCode::bad_argument);
}

TEST_F(ChronogramCommandsTest, RefusalsCarryTheirCodes) {
  context_->state.install_dictionary(build_dictionary(DictionarySources{"نی\nیل\n", {}, {}, {}}));
  std::string not_utf8 = "خاک مصلی\n";
  not_utf8 += "\xc0\xaf";
  struct Case {
    std::string command;
    json args;
    ErrorCode code;
  };
  const std::vector<Case> cases = {
      {"chronogram_value", {{"input", ""}}, ErrorCode::invalid_input},
      {"chronogram_value", {{"input", "خاک"}, {"calendar", "julian"}}, ErrorCode::bad_argument},
      {"chronogram_value", {{"input", "خاک"}, {"rules", "بی‌نام"}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"text", not_utf8}, {"year", "791"}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"text", "خاک"}, {"year", "99999999999999999999999"}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"text", "خاک"}, {"year", true}}, ErrorCode::bad_argument},
      {"chronogram_find", {{"text", "خاک"}, {"from", "سال"}}, ErrorCode::invalid_input},
      {"chronogram_compose", {{"year", "0"}, {"words", 2}}, ErrorCode::invalid_input},
      {"chronogram_compose", {{"year", "100"}, {"words", 7}}, ErrorCode::invalid_input},
      {"chronogram_compose", {{"year", "100"}}, ErrorCode::bad_argument},
      {"chronogram_compose", {{"year", " "}, {"words", 2}}, ErrorCode::invalid_input},
      {"chronogram_compose",
       {{"year", "100"}, {"words", 2}, {"mustInclude", std::string(5000, 'x')}},
       ErrorCode::too_large},
      {"chronogram_compose", {{"year", "100"}, {"words", 2}, {"list", "rare"}}, ErrorCode::bad_argument},
      {"chronogram_find", {{"text", "خاک"}, {"maxWords", "13"}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"text", "خاک"}, {"maxWords", 2.5}}, ErrorCode::invalid_input},
  };
  for (const Case& c : cases) {
    const InvokeResult answer = call(c.command, c.args);
    ASSERT_FALSE(answer.ok()) << c.command << c.args.dump(-1, ' ', false, json::error_handler_t::replace);
    EXPECT_EQ(answer.code(), c.code) << c.command << ": " << answer.error();
  }
}

}  // namespace
}  // namespace velmora
