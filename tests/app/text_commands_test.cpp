// The library of texts through the command table: a divan added survives a restart and is searched with
// poem and couplet references, chronograms are found in it, a verse's value agrees with its account, a
// rewritten file or a rule set saved again is read again, a name is found however it is typed, what a
// search is asked reaches it and its answer, damaged files are listed, and bad input is refused with its code.
#include <gtest/gtest.h>

#include <fstream>

#include "abjad/rule_set_json.hpp"
#include "app/chronogram_commands.hpp"
#include "app/command_table.hpp"
#include "files/text_store.hpp"
#include "test_support/data_folder.hpp"
#include "texts/fixture_texts.hpp"
#include "texts/value_search.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class TextCommandsTest : public test::DataFolderTest {
 protected:
  static json ok(AppContext& context, std::string_view name, const json& args) {
    InvokeResult answer = invoke_command(context, name, json(args));
    EXPECT_TRUE(answer) << name << ' ' << args.dump() << ": " << answer.error();
    return answer ? std::move(answer).value() : json();
  }
  void add_fixtures(AppContext& context) {
    ok(context, "text_add", {{"name", "حافظ"}, {"content", test::divan_sample()}});
    ok(context, "text_add", {{"name", "قرآن"}, {"content", test::quran_sample()}});
  }
};

TEST_F(TextCommandsTest, AnAddedDivanSurvivesARestartAndIsSearchedWithPoemAndCoupletReferences) {
  {
    AppContext first = context();
    const json added = ok(first, "text_add", {{"name", "  حافظ "}, {"content", test::divan_sample()}});
    EXPECT_EQ(added.at("name"), "حافظ");
    EXPECT_EQ(added.at("kind"), "poems");
  }
  AppContext second = context();
  const json list = ok(second, "texts_list", json::object());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (json{{"name", "حافظ"},
                           {"kind", "poems"},
                           {"units", 7},
                           {"poems", 3},
                           {"size", test::divan_sample().size()},
                           {"shipped", false},
                           {"source", nullptr},
                           {"licence", nullptr}}));
  const json found = ok(second, "text_search", {{"collection", "حافظ"}, {"value", "۷۹۱"}});
  ASSERT_EQ(found.at("total"), 1);
  const json& hit = found.at("hits")[0];
  EXPECT_EQ(hit.at("ref"), "2:2");
  EXPECT_EQ(hit.at("at"), (json{{"line", 9}, {"poem", 2}, {"couplet", 2}, {"heading", "غزل ۲"}, {"hemistich", 2}}));
  EXPECT_EQ(hit.at("text"), "خاک مصلی");
  EXPECT_EQ(hit.at("verse"), "چو منزل ساخت در آن خاک پاکی\nبجو تاریخش از خاک مصلی");
}

TEST_F(TextCommandsTest, AChronogramIsFoundInAnAddedTextWithItsReference) {
  AppContext app = context();
  add_fixtures(app);
  const json found = ok(app, "chronogram_find", {{"collection", "حافظ"}, {"year", 791}});
  EXPECT_EQ(found.at("collection"), "حافظ");
  bool seen = false;
  for (const json& hit : found.at("hits")) {
    if (hit.at("text") != "خاک مصلی") continue;
    seen = true;
    EXPECT_EQ(hit.at("ref"), "2:2");
    EXPECT_EQ(hit.at("line"), 9);
    EXPECT_EQ(hit.at("at").at("hemistich"), 2);
    EXPECT_EQ(hit.at("cueWord"), "تاریخش");
  }
  EXPECT_TRUE(seen) << found.dump();
  // The same search of the same text given whole finds the same hits.
  json given = ok(app, "chronogram_find", {{"text", test::divan_sample()}, {"year", 791}});
  json hits = found.at("hits");
  for (json& h : hits) {
    h.erase("ref");
    h.erase("at");
  }
  EXPECT_EQ(hits, given.at("hits"));
}

TEST_F(TextCommandsTest, TheFixtureQuransBasmalaIs786AndEveryVerseIsFoundByItsAccountsTotal) {
  AppContext app = context();
  add_fixtures(app);
  const json found = ok(app, "text_search", {{"collection", "قرآن"}, {"value", 786}, {"maxWords", 4}});
  ASSERT_GE(found.at("total"), 1);
  EXPECT_EQ(found.at("hits")[0].at("ref"), "1:1");
  EXPECT_EQ(found.at("hits")[0].at("kind"), "verse");
  // Under every preset and letter set, a verse is found by the total its letter-by-letter account gives.
  for (const std::string_view name : {"قرآن", "حافظ"}) {
    const json list = ok(app, "text_search",
                         {{"collection", name}, {"from", 1}, {"to", 4294967294}, {"unit", "verse"}, {"limit", 500}});
    ASSERT_GT(list.at("hits").size(), 6u);
    for (const Preset& preset : PRESETS) {
      for (const std::string_view letters : {"all", "dotted"}) {
        for (const json& verse : list.at("hits")) {
          if (verse.at("kind") != "verse") continue;
          const json value =
              ok(app, "text_value",
                 {{"collection", name}, {"ref", verse.at("ref")}, {"rules", preset.key}, {"letters", letters}});
          if (letters == "dotted") {
            EXPECT_EQ(value.at("value"), value.at("breakdown").at("dotted")) << verse.dump();
          }
          EXPECT_EQ(value.at("text"), verse.at("verse"));
          if (value.at("value") == 0) continue;  // no dotted letter in it
          const json again = ok(app, "text_search",
                                {{"collection", name},
                                 {"value", value.at("value")},
                                 {"unit", "verse"},
                                 {"rules", preset.key},
                                 {"letters", letters},
                                 {"limit", 500}});
          EXPECT_TRUE(std::any_of(again.at("hits").begin(), again.at("hits").end(),
                                  [&](const json& h) { return h.at("ref") == verse.at("ref"); }));
        }
      }
    }
  }
}

TEST_F(TextCommandsTest, ATextRewrittenByAnotherProcessIsReadAgain) {
  AppContext reader = context();
  ok(reader, "text_add", {{"name", "متن"}, {"content", "بسم الله الرحمن الرحیم\n"}});
  EXPECT_EQ(ok(reader, "text_search", {{"collection", "متن"}, {"value", 786}}).at("total"), 1);
  {
    AppContext other = context();
    ok(other, "text_delete", {{"name", "متن"}});
    ok(other, "text_add", {{"name", "متن"}, {"content", "گل\nخاک مصلی\n"}});
  }
  EXPECT_EQ(ok(reader, "text_search", {{"collection", "متن"}, {"value", 786}}).at("total"), 0);
  EXPECT_EQ(ok(reader, "text_search", {{"collection", "متن"}, {"value", 791}}).at("hits")[0].at("ref"), "2");
  EXPECT_EQ(ok(reader, "texts_list", json::object())[0].at("units"), 2);
  // Replaced by one of the very same size: ی and ا are two bytes each. A link kept to the old file holds its
  // inode, as a backup would, so the new file cannot take it over.
  fs::create_hard_link(text_file_of(folder_, "متن"), folder_ / "kept-link");
  {
    AppContext other = context();
    ok(other, "text_delete", {{"name", "متن"}});
    ok(other, "text_add", {{"name", "متن"}, {"content", "گل\nخاک مصلا\n"}});
  }
  ASSERT_EQ(fs::file_size(text_file_of(folder_, "متن")), fs::file_size(folder_ / "kept-link"));
  EXPECT_EQ(ok(reader, "text_search", {{"collection", "متن"}, {"value", 791}}).at("total"), 0);
  EXPECT_EQ(ok(reader, "text_search", {{"collection", "متن"}, {"value", 782}}).at("hits")[0].at("ref"), "2");
}

TEST_F(TextCommandsTest, ARuleSetSavedAgainUnderItsNameCountsTheTextByItsNewValues) {
  AppContext app = context();
  ok(app, "text_add", {{"name", "متن"}, {"content", "ابجد هوز\n"}});
  json mine = rule_set_to_json(kabir_rules());
  mine["name"] = "قواعد من";
  for (const int alef : {2, 3}) {
    mine["values"]["ا"] = alef;
    ok(app, "rule_set_save", {{"content", mine.dump()}});
    const json args{{"collection", "متن"}, {"unit", "word"}, {"rules", "قواعد من"}};
    json asked = args;
    asked["value"] = 9 + alef;  // ابجد
    EXPECT_EQ(ok(app, "text_search", asked).at("total"), 1) << alef;
    asked["value"] = 9 + (5 - alef);  // what the other value of ا gives
    EXPECT_EQ(ok(app, "text_search", asked).at("total"), 0) << alef;
  }
}

// The name as a text keeps it, whatever spaces surround it and however its letters are composed.
TEST_F(TextCommandsTest, ATextIsFoundByItsNameTypedWithSpacesOrDecomposedLetters) {
  AppContext app = context();
  add_fixtures(app);
  for (const std::string typed :
       {"قرآن", "  قرآن\t", "\u0642\u0631\u0627\u0653\u0646", " \u0642\u0631\u0627\u0653\u0646 "}) {
    EXPECT_EQ(ok(app, "text_search", {{"collection", typed}, {"value", 786}}).at("collection"), "قرآن") << typed;
    EXPECT_EQ(ok(app, "text_value", {{"collection", typed}, {"ref", "1:1"}}).at("value"), 786) << typed;
    EXPECT_EQ(ok(app, "chronogram_find", {{"collection", typed}, {"year", 786}}).at("collection"), "قرآن") << typed;
  }
}

// What a search is asked reaches it: each unit and length of run answers as the search itself does, and
// pages of any size put together are the whole list.
TEST_F(TextCommandsTest, TheUnitRunLengthAndPageAskedAreTheSearchesOwn) {
  AppContext app = context();
  add_fixtures(app);
  const ParsedText divan = parse_text(test::divan_sample()).value();
  const WordValues values(divan, default_compiled_rules());
  const json range{{"collection", "حافظ"}, {"from", 1}, {"to", 5000}};
  for (const SearchUnit unit : {SearchUnit::word, SearchUnit::run, SearchUnit::verse}) {
    for (const std::uint32_t max_words : {1u, 2u, 5u, TEXT_SEARCH_MAX_WORDS}) {
      json asked = range;
      asked["unit"] = SEARCH_UNIT_KEYS[static_cast<std::size_t>(unit)];
      asked["maxWords"] = max_words;
      const ValueHits want = find_values(divan, values, {1, 5000, unit, max_words, 0, 0});
      EXPECT_EQ(ok(app, "text_search", asked).at("total"), want.total) << asked.dump();
    }
  }
  json whole = range;
  whole["limit"] = 500;
  const json first = ok(app, "text_search", whole);
  const json& all = first.at("hits");
  ASSERT_EQ(all.size(), first.at("total"));
  ASSERT_GT(all.size(), 60u);
  for (const int limit : {1, 7, 50}) {
    json paged = json::array();
    for (int offset = 0; offset < static_cast<int>(all.size()) + limit; offset += limit) {
      json asked = range;
      asked["offset"] = offset;
      asked["limit"] = limit;
      const json page = ok(app, "text_search", asked);
      EXPECT_EQ(page.at("offset"), offset);
      EXPECT_EQ(page.at("total"), all.size());
      EXPECT_LE(page.at("hits").size(), static_cast<std::size_t>(limit));
      for (const json& hit : page.at("hits")) paged.push_back(hit);
    }
    EXPECT_EQ(paged, all) << limit;
  }
}

TEST_F(TextCommandsTest, ADamagedFileIsListedAsDamagedAndCanBeDeletedByItsFileName) {
  AppContext app = context();
  add_fixtures(app);
  fs::path damaged = folder_ / "texts" / "00000000000000aa.txt";
  std::ofstream(damaged) << "not one of ours\n";
  // Another file's header under a name the hash does not give.
  fs::copy_file(text_file_of(folder_, "حافظ"), folder_ / "texts" / "00000000000000bb.txt");
  std::ofstream(folder_ / "texts" / "notes.txt") << "passed over\n";
  AppContext restarted = context();
  const json list = ok(restarted, "texts_list", json::object());
  ASSERT_EQ(list.size(), 4u) << list.dump();
  EXPECT_EQ(list[0].at("name"), "حافظ");
  EXPECT_EQ(list[1].at("name"), "قرآن");
  EXPECT_EQ(list[2].at("file"), "00000000000000aa.txt");
  EXPECT_EQ(list[2].at("damaged"), true);
  EXPECT_EQ(list[3].at("file"), "00000000000000bb.txt");
  ok(app, "text_delete", {{"name", "00000000000000aa.txt"}});
  EXPECT_FALSE(fs::exists(damaged));
  EXPECT_EQ(ok(app, "texts_list", json::object()).size(), 3u);
}

// The page shows what was searched from the answer, so the answer names it as the search took it.
TEST_F(TextCommandsTest, AnAnswerNamesTheSearchAsItWasTaken) {
  AppContext app = context();
  add_fixtures(app);
  const struct {
    json args;
    json want;
  } cases[] = {
      {{{"collection", " قرآن "}, {"value", 786}},
       {{"collection", "قرآن"},
        {"kind", "quran"},
        {"unit", "run"},
        {"maxWords", TEXT_SEARCH_DEFAULT_MAX_WORDS},
        {"from", 786},
        {"to", 786},
        {"offset", 0},
        {"letters", "all"}}},
      {{{"collection", "حافظ"},
        {"from", 700},
        {"to", 800},
        {"unit", "word"},
        {"maxWords", 7},
        {"letters", "dotted"},
        {"offset", 3},
        {"limit", 2}},
       {{"collection", "حافظ"},
        {"kind", "poems"},
        {"unit", "word"},
        {"maxWords", 7},
        {"from", 700},
        {"to", 800},
        {"offset", 3},
        {"letters", "dotted"}}},
      {{{"collection", "قرآن"}, {"value", "۷۸۶"}, {"unit", "verse"}}, {{"unit", "verse"}, {"from", 786}, {"to", 786}}},
  };
  for (const auto& c : cases) {
    const json answer = ok(app, "text_search", c.args);
    for (const auto& [key, want] : c.want.items()) EXPECT_EQ(answer.at(key), want) << key << ' ' << c.args.dump();
  }
  for (const Preset& preset : PRESETS) {
    const json asked{{"collection", "قرآن"}, {"value", 786}, {"rules", preset.key}};
    EXPECT_EQ(ok(app, "text_search", asked).at("stamp"), preset.stamp);
    EXPECT_EQ(ok(app, "text_value", {{"collection", "قرآن"}, {"ref", "1:1"}, {"rules", preset.key}}).at("stamp"),
              preset.stamp);
  }
  EXPECT_EQ(ok(app, "text_delete", {{"name", "  حافظ\t"}}), "حافظ");
}

// A text and a name of the largest sizes taken are saved and read again whole, not held for damaged.
TEST_F(TextCommandsTest, ATextOfTheLargestSizeUnderTheLongestNameIsReadAgainAfterARestart) {
  std::string name;
  while (name.size() < TEXT_NAME_BOUND) name += "ب";
  std::string content;
  content.reserve(TEXT_BOUND);
  while (content.size() < TEXT_BOUND) content += "ب";
  {
    AppContext first = context();
    ok(first, "text_add", {{"name", name}, {"content", std::move(content)}});
  }
  AppContext restarted = context();
  const json list = ok(restarted, "texts_list", json::object());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].contains("damaged")) << list[0].dump().substr(0, 200);
  EXPECT_EQ(list[0].value("size", 0u), TEXT_BOUND);
}

// Named, a text whose file went bad is said to be damaged, not unknown: its name is still taken.
TEST_F(TextCommandsTest, ATextWhoseFileWentBadIsSaidToBeDamagedWhenNamed) {
  const fs::path file = text_file_of(folder_, "متن");
  for (const std::string_view bad : {"not one of ours\n", "velmora-text 1\tمتن\n\xff\xfe", "velmora-text 1\tمتن\n۱۲۳\n",
                                     "velmora-text 1\tدیگر\nآب\n"}) {
    AppContext app = context();
    ok(app, "text_add", {{"name", "متن"}, {"content", "آب\n"}});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
    for (const auto& [command, args] :
         {std::pair<std::string_view, json>{"text_search", {{"collection", "متن"}, {"value", 3}}},
          {"text_value", {{"collection", "متن"}, {"ref", "1"}}},
          {"chronogram_find", {{"collection", "متن"}, {"year", 3}}}}) {
      const InvokeResult answer = invoke_command(app, command, json(args));
      ASSERT_FALSE(answer) << command << ' ' << bad;
      EXPECT_EQ(answer.code(), ErrorCode::invalid_input);
      EXPECT_NE(answer.error().find("خراب"), std::string::npos) << command << ": " << answer.error();
    }
    EXPECT_EQ(ok(app, "texts_list", json::object())[0].at("file"), file.filename().string()) << bad;
    ok(app, "text_delete", {{"name", "متن"}});
  }
}

TEST_F(TextCommandsTest, BadInputIsRefusedWithItsCode) {
  AppContext app = context();
  add_fixtures(app);
  ok(app, "text_add", {{"name", "آ"}, {"content", "آب"}});
  const struct {
    std::string_view command;
    json args;
    ErrorCode code;
  } cases[] = {
      {"text_search", {{"collection", "سعدی"}, {"value", 786}}, ErrorCode::invalid_input},
      {"text_value", {{"collection", "سعدی"}, {"ref", "1:1"}}, ErrorCode::invalid_input},
      {"text_delete", {{"name", "سعدی"}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"collection", "سعدی"}, {"year", 791}}, ErrorCode::invalid_input},
      {"chronogram_find", {{"collection", "حافظ"}, {"text", "خاک مصلی"}, {"year", 791}}, ErrorCode::bad_argument},
      {"chronogram_find", {{"collection", "حافظ"}, {"text", ""}, {"year", 791}}, ErrorCode::bad_argument},
      {"chronogram_find", {{"year", 791}}, ErrorCode::bad_argument},
      {"text_value", {{"collection", "قرآن"}, {"ref", "1:8"}}, ErrorCode::invalid_input},
      {"text_value", {{"collection", "قرآن"}, {"ref", "7"}}, ErrorCode::invalid_input},
      {"text_value", {{"collection", "حافظ"}, {"ref", "5:1"}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 0}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 4294967295}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", "هفت"}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"from", 800}, {"to", 700}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"from", 700}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 786}, {"from", 1}, {"to", 2}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 786}, {"maxWords", 13}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 786}, {"limit", 501}}, ErrorCode::invalid_input},
      {"text_search", {{"collection", "قرآن"}, {"value", 786}, {"unit", "line"}}, ErrorCode::bad_argument},
      {"text_add", {{"name", "حافظ"}, {"content", "متنی دیگر"}}, ErrorCode::invalid_input},
      // The same name typed otherwise: with spaces around, and with its letters decomposed.
      {"text_add", {{"name", " قرآن\t"}, {"content", "متنی دیگر"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "\u0627\u0653"}, {"content", "آب"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "تهی"}, {"content", ""}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "تهی"}, {"content", "۱۲۳\n\n"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "بد"}, {"content", "\xff\xfe\x00"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", " "}, {"content", "آب"}}, ErrorCode::invalid_input},
      // The name is the file's first line.
      {"text_add", {{"name", "دو\nسطر"}, {"content", "آب"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "0123456789abcdef.txt"}, {"content", "آب"}}, ErrorCode::invalid_input},
      {"text_add", {{"name", "بزرگ"}, {"content", std::string(TEXT_BOUND + 1, 'a')}}, ErrorCode::too_large},
  };
  for (const auto& c : cases) {
    InvokeResult answer = invoke_command(app, c.command, json(c.args));
    ASSERT_FALSE(answer) << c.command << ' ' << c.args.dump().substr(0, 200);
    EXPECT_EQ(answer.code(), c.code) << c.command << ' ' << c.args.dump().substr(0, 200) << ": " << answer.error();
    EXPECT_EQ(answer.error().find("Command"), std::string::npos);
  }
  // Nothing refused was written: the two fixtures and the one «آ» remain.
  EXPECT_EQ(ok(app, "texts_list", json::object()).size(), 3u);
}

}  // namespace
}  // namespace velmora
