// Counting rules through the command table: a set saved, found again after a restart, and applied by the
// summary, the comparison, the value search and the squares; imports that must be refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <fmt/core.h>

#include "abjad/rule_set.hpp"
#include "app/command_table.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "test_support/data_folder.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A set that counts the dagger alif and gives ة the value of ت.
const json kMine = json::parse(R"({
  "name": "قواعد من",
  "values": {"ا":1,"ب":2,"ج":3,"د":4,"ه":5,"و":6,"ز":7,"ح":8,"ط":9,"ی":10,"ک":20,"ل":30,"م":40,"ن":50,
             "س":60,"ع":70,"ف":80,"ص":90,"ق":100,"ر":200,"ش":300,"ت":400,"ث":500,"خ":600,"ذ":700,"ض":800,
             "ظ":900,"غ":1000},
  "options": {"daggerAlef": "alef", "taMarbuta": "te"},
  "extra": {"ٹ": "ت", "ھ": 0}
})");

class CountingRulesTest : public test::DataFolderTest {
 protected:
  static InvokeResult call(AppContext& context, std::string_view name, const json& args) {
    return invoke_command(context, name, json(args));
  }
  static std::size_t saved_files(const fs::path& rules) {
    if (!fs::exists(rules)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(rules), fs::directory_iterator()));
  }
};

TEST_F(CountingRulesTest, ASavedSetSurvivesARestartAndChangesEveryAnswer) {
  const std::string basmala = "بِسْمِ اللَّهِ الرَّحْمٰنِ الرَّحِيمِ";
  std::string stamp;
  {
    AppContext first = context();
    const InvokeResult saved = call(first, "rule_set_save", {{"content", kMine.dump()}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    stamp = saved.value().at("stamp");
    EXPECT_EQ(stamp.rfind("قواعد من·", 0), 0u);
  }
  AppContext later = context();
  const InvokeResult sets = call(later, "rule_sets", json::object());
  ASSERT_TRUE(sets.ok());
  ASSERT_EQ(sets.value().size(), PRESETS.size() + 1);
  EXPECT_EQ(sets.value().back().at("stamp"), stamp);

  struct Case {
    std::string rules;
    std::uint64_t basmala;
  };
  for (const Case& c : {Case{"", 786}, Case{"iranian", 786}, Case{"قواعد من", 787}, Case{stamp, 787}}) {
    const InvokeResult summary = call(later, "letter_breakdown", {{"input", basmala}, {"rules", c.rules}});
    ASSERT_TRUE(summary.ok()) << summary.error();
    EXPECT_EQ(summary.value()["rules"]["total"], c.basmala) << c.rules;
    EXPECT_EQ(summary.value()["systems"][0]["total"], 786u) << "the seven systems keep the default reading";
  }

  const InvokeResult table = call(later, "compare_words", {{"input", "مدينة\nٹوپی"}, {"rules", "قواعد من"}});
  ASSERT_TRUE(table.ok()) << table.error();
  EXPECT_EQ(table.value()["columns"][1], fmt::format("با قواعد «{}»", stamp));
  EXPECT_EQ(table.value()["rows"][0][1], 504u);
  EXPECT_EQ(table.value()["rows"][0][2], 109u);
  EXPECT_EQ(table.value()["rows"][1][1], 418u);
  const InvokeResult plain = call(later, "compare_words", {{"input", "مدينة"}});
  EXPECT_EQ(plain.value()["columns"][1], "ابجد کبیر") << "no rules asked, no column added";

  const InvokeResult square = call(later, "wafq", {{"input", "مدينة"}, {"rules", "قواعد من"}});
  ASSERT_TRUE(square.ok()) << square.error();
  EXPECT_EQ(square.value()["number"], 504u);
  EXPECT_EQ(square.value()["stamp"], stamp);
  EXPECT_EQ(call(later, "number_to_letters", {{"input", "ٹوپی"}, {"rules", "urdu"}}).value()["number"], 418u);

  later.state.install_dictionary(
      build_dictionary(DictionarySources{"شمس\nسام\nمدینه\n", std::nullopt, std::nullopt, {}}));
  const json search{{"target", 1340}, {"maxLen", 10}, {"exclude", ""}, {"system", "kabir"}};
  EXPECT_EQ(call(later, "search_abjad", search).value(), json::array());
  json maghribi = search;
  maghribi["rules"] = "مغربی";
  EXPECT_EQ(call(later, "search_abjad", maghribi).value(), json::array({"شمس"}));
  json mine = search;
  mine["target"] = 109;  // مدینه: ه = 5 whatever ة is worth, since the list holds ه
  mine["rules"] = stamp;
  EXPECT_EQ(call(later, "search_abjad", mine).value(), json::array({"مدینه"}));

  // The list folds ء to ا when it stores a word; a rule on ء still reads the list's own spelling.
  later.state.install_dictionary(build_dictionary(DictionarySources{"جزء\nمؤمن\n", std::nullopt, std::nullopt, {}}));
  json no_hamza = kMine;
  no_hamza["name"] = "بی همزه";
  no_hamza["options"] = {{"loneHamza", "zero"}, {"hamzaSeats", "hamza"}};
  ASSERT_TRUE(call(later, "rule_set_save", {{"content", no_hamza.dump()}}).ok());
  json hamza = search;
  hamza["rules"] = "بی همزه";
  struct Found {
    std::uint32_t target;
    json words;
  };
  for (const Found& f :
       {Found{10, {"جزا"}}, Found{11, json::array()}, Found{130, {"مومن"}}, Found{136, json::array()}}) {
    hamza["target"] = f.target;
    EXPECT_EQ(call(later, "search_abjad", hamza).value(), f.words) << f.target;
  }

  ASSERT_TRUE(call(later, "rule_set_delete", {{"name", "قواعد من"}}).ok());
  const InvokeResult gone = call(later, "letter_breakdown", {{"input", "ب"}, {"rules", "قواعد من"}});
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.code(), ErrorCode::invalid_input);
  EXPECT_EQ(gone.error(), "قواعد شمارشی به نام «قواعد من» نیست");
}

TEST_F(CountingRulesTest, DamagedImportsAreRefusedWholeAndSayWhichField) {
  auto changed = [](std::function<void(json&)> change) {
    json copy = kMine;
    change(copy);
    return copy.dump();
  };
  struct Case {
    std::string content;
    std::string says;
  };
  const Case cases[] = {
      {"{not json", "JSON درستی نیست"},
      {"[1,2]", "شیء JSON"},
      {changed([](json& j) { j.erase("name"); }), "«name»"},
      {changed([](json& j) { j["name"] = "   "; }), "«name»"},
      {changed([](json& j) { j["name"] = "ایرانی"; }), "از آن قواعد آماده"},
      {changed([](json& j) { j["values"].erase("غ"); }), "ارزش حرف «غ» نیامده"},
      {changed([](json& j) { j["values"]["ب"] = -2; }), "ارزش حرف «ب» باید"},
      {changed([](json& j) { j["values"]["ب"] = 2.5; }), "ارزش حرف «ب» باید"},
      {changed([](json& j) { j["values"]["ب"] = 5000000; }), "ارزش حرف «ب» باید"},
      {changed([](json& j) { j["values"]["پ"] = 2; }), "«پ» یکی از ۲۸ حرف ابجد نیست"},
      {changed([](json& j) { j["options"]["shadda"] = "thrice"; }), "گزینه «shadda» باید «once» یا «twice»"},
      {changed([](json& j) { j["options"]["colour"] = "red"; }), "گزینه «colour» شناخته نیست"},
      {changed([](json& j) { j["extra"]["ب"] = 3; }), "در «extra»، «ب»"},
      {changed([](json& j) { j["extra"]["ٹٹ"] = 3; }), "در «extra»، «ٹٹ»"},
      {changed([](json& j) { j["extra"]["ٹ"] = "پ"; }), "در «extra»، «ٹ» باید یکی از ۲۸ حرف"},
      // A presentation form always counts as its letters: a value of its own would never apply.
      {changed([](json& j) { j["extra"]["ﻻ"] = 3; }), "در «extra»، «ﻻ»"},
  };
  AppContext context = this->context();
  for (const Case& c : cases) {
    const InvokeResult result = call(context, "rule_set_save", {{"content", c.content}});
    ASSERT_FALSE(result.ok()) << c.content;
    EXPECT_EQ(result.code(), ErrorCode::invalid_input) << c.content;
    EXPECT_NE(result.error().find(c.says), std::string::npos) << result.error();
  }
  EXPECT_EQ(saved_files(folder_ / "rules"), 0u);
}

// A file copied in by hand under another name is passed over; a saved set whose file was damaged is listed
// as damaged with what is wrong, said so when it is named, and can be deleted; nothing else is lost.
TEST_F(CountingRulesTest, DamagedSetsAreListedAndDeletableAndForeignFilesPassedOver) {
  AppContext context = this->context();
  ASSERT_TRUE(call(context, "rule_set_save", {{"content", kMine.dump()}}).ok());
  json other = kMine;
  other["name"] = "دیگری";
  const fs::path rules = folder_ / "rules";
  const auto files = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(rules)) names.insert(entry.path().filename().string());
    return names;
  };
  const std::set<std::string> before = files();
  ASSERT_TRUE(call(context, "rule_set_save", {{"content", other.dump()}}).ok());
  std::string damaged_file;
  for (const std::string& name : files())
    if (!before.contains(name)) damaged_file = name;
  ASSERT_FALSE(damaged_file.empty());
  std::ofstream(rules / damaged_file) << "{\"name\":";
  std::ofstream(rules / "copied-by-hand.json") << other.dump();

  const InvokeResult sets = call(context, "rule_sets", json::object());
  ASSERT_TRUE(sets.ok());
  ASSERT_EQ(sets.value().size(), PRESETS.size() + 2);
  EXPECT_EQ(sets.value().at(PRESETS.size()).at("name"), "قواعد من");
  const json& damaged = sets.value().back();
  EXPECT_EQ(damaged.at("damaged"), true);
  EXPECT_EQ(damaged.at("file"), damaged_file);
  EXPECT_NE(damaged.at("problem").get<std::string>().find("JSON"), std::string::npos) << damaged.dump();

  const InvokeResult named = call(context, "letter_breakdown", {{"input", "ة"}, {"rules", "دیگری"}});
  ASSERT_FALSE(named.ok());
  EXPECT_NE(named.error().find("خراب"), std::string::npos) << named.error();

  ASSERT_TRUE(call(context, "rule_set_delete", {{"name", damaged_file}}).ok());
  EXPECT_FALSE(fs::exists(rules / damaged_file));
  EXPECT_TRUE(fs::exists(rules / "copied-by-hand.json"));
  const InvokeResult after = call(context, "rule_sets", json::object());
  ASSERT_EQ(after.value().size(), PRESETS.size() + 1);
  // A name that only looks like a file of the folder reaches nothing outside it.
  EXPECT_EQ(call(context, "rule_set_delete", {{"name", "../../x.json"}}).code(), ErrorCode::invalid_input);
}

// A set «x» saved again with other values, read by this process and by another over the same folder: no
// answer (the value search's index included) may come from the content it had before.
TEST_F(CountingRulesTest, TwoSetsOfOneNameNeverAnswerForEachOther) {
  auto set_x = [](std::uint32_t alef) {
    json set = kMine;
    set["name"] = "x";
    set["values"]["ا"] = alef;
    return set.dump();
  };
  AppContext one = context();
  AppContext other = context();  // another process over the same folder
  one.state.install_dictionary(build_dictionary(DictionarySources{"آب\nبا\nاب\nبابا\n", {}, {}, {}}));
  std::string first_stamp;
  for (const std::uint32_t alef : {5000u, 1u, 5000u}) {
    const InvokeResult saved = call(other, "rule_set_save", {{"content", set_x(alef)}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    for (AppContext* context : {&one, &other}) {
      const InvokeResult counted = call(*context, "letter_breakdown", {{"input", "اب"}, {"rules", "x"}});
      ASSERT_TRUE(counted.ok()) << counted.error();
      EXPECT_EQ(counted.value().at("rules").at("total"), alef + 2);
    }
    const InvokeResult composed =
        call(one, "chronogram_compose", {{"year", alef + 2}, {"words", 1}, {"rules", "x"}, {"list", "all"}});
    ASSERT_TRUE(composed.ok()) << composed.error();
    EXPECT_EQ(composed.value().at("total"), 3) << alef;  // آب, اب and با
    const std::string stamp = saved.value().at("stamp");
    if (first_stamp.empty()) first_stamp = stamp;
    EXPECT_EQ(stamp == first_stamp, alef == 5000u) << stamp;
  }
}

// A file rewritten where it stands, to the same size and time (a coarse clock, an inode used again), shows
// no change; saving or deleting any set still makes every saved set be read again.
TEST_F(CountingRulesTest, SavingAnySetReadsTheFolderAgain) {
  AppContext app = context();
  json x = kMine;
  x["name"] = "x";
  x["values"]["ا"] = 5000;
  ASSERT_TRUE(call(app, "rule_set_save", {{"content", x.dump()}}).ok());
  auto alef_under_x = [&] {
    const InvokeResult counted = call(app, "letter_breakdown", {{"input", "ا"}, {"rules", "x"}});
    return counted.ok() ? counted.value().at("rules").at("total").get<std::uint64_t>() : 0;
  };
  ASSERT_EQ(alef_under_x(), 5000u);
  ASSERT_EQ(saved_files(folder_ / "rules"), 1u);
  const fs::path file = fs::directory_iterator(folder_ / "rules")->path();
  const fs::file_time_type written = fs::last_write_time(file);
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t at = text.find("5000");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 4, "6000");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  fs::last_write_time(file, written);
  json y = kMine;
  y["name"] = "y";
  ASSERT_TRUE(call(app, "rule_set_save", {{"content", y.dump()}}).ok());
  EXPECT_EQ(alef_under_x(), 6000u);
}

// Two sets of one content under two names: each answers with its own name's stamp.
TEST_F(CountingRulesTest, SetsOfOneContentKeepTheirNames) {
  AppContext app = context();
  for (const std::string name : {"الف", "ب"}) {
    json set = kMine;
    set["name"] = name;
    ASSERT_TRUE(call(app, "rule_set_save", {{"content", set.dump()}}).ok()) << name;
  }
  for (const std::string name : {"الف", "ب", "الف"}) {
    const InvokeResult counted = call(app, "letter_breakdown", {{"input", "ة"}, {"rules", name}});
    ASSERT_TRUE(counted.ok()) << counted.error();
    EXPECT_EQ(counted.value().at("rules").at("stamp").get<std::string>().rfind(name + "·", 0), 0u) << name;
  }
}

// An editor's save names the version it started from: refused while the saved set is another version, or
// gone, and the saved set then left exactly as it was; a save without it (an import, a script) replaces.
TEST_F(CountingRulesTest, ASaveOverAVersionChangedMeanwhileIsRefusedAndChangesNothing) {
  AppContext app = context();
  const auto save = [&](int ta_value, const std::string& replaces) {
    json set = kMine;
    set["values"]["ت"] = ta_value;
    json args{{"content", set.dump()}};
    if (replaces != "-") args["replaces"] = replaces;
    return call(app, "rule_set_save", args);
  };
  const auto saved_stamp = [&]() -> std::string {
    const json sets = call(app, "rule_sets", json::object()).value();
    return sets.size() > PRESETS.size() ? sets.back().value("stamp", "") : "";
  };
  const std::string first = save(400, "-").value().at("stamp");
  const std::string second = save(401, first).value().at("stamp");
  ASSERT_NE(first, second);
  json other = kMine;
  other["name"] = "دیگری";
  const std::string other_stamp = call(app, "rule_set_save", {{"content", other.dump()}}).value().at("stamp");

  struct Case {
    const char* what;
    std::string replaces;  // "-": not given
    bool refused;
  };
  const Case cases[] = {
      {"started from the older version", first, true},
      {"started from another set", other_stamp, true},
      {"a stamp no set has", "قواعد من·00000000", true},
      {"started from the saved version, typed with spaces", " " + second + " ", false},
      {"empty: no version named", "", false},
      {"not given", "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = saved_stamp();
    const InvokeResult result = save(402, c.replaces);
    if (c.refused) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.code(), ErrorCode::conflict);
      EXPECT_NE(result.error().find("«قواعد من»"), std::string::npos) << result.error();
      EXPECT_EQ(saved_stamp(), before) << "the saved set is kept";
    } else {
      ASSERT_TRUE(result.ok()) << result.error();
      EXPECT_EQ(saved_stamp(), result.value().at("stamp"));
      ASSERT_TRUE(save(401, "-").ok());  // back to `second` for the next case
    }
  }

  // Deleted or damaged meanwhile: no longer the version started from.
  ASSERT_TRUE(call(app, "rule_set_delete", {{"name", "قواعد من"}}).ok());
  EXPECT_EQ(save(402, second).code(), ErrorCode::conflict);
  EXPECT_EQ(saved_files(folder_ / "rules"), 1u) << "nothing written";
  std::set<fs::path> others;
  for (const auto& entry : fs::directory_iterator(folder_ / "rules")) others.insert(entry.path());
  ASSERT_TRUE(save(401, "-").ok());
  for (const auto& entry : fs::directory_iterator(folder_ / "rules"))
    if (!others.contains(entry.path())) std::ofstream(entry.path()) << "{\"name\":";
  EXPECT_EQ(save(402, second).code(), ErrorCode::conflict);
}

// A name is trimmed and put in NFC once, at save as at lookup; a preset's name or a look-alike is refused.
TEST_F(CountingRulesTest, NamesAreKeptAsTypedOnceAndNeverPassForAPreset) {
  AppContext app = context();
  auto save_named = [&](const std::string& name) {
    json set = kMine;
    set["name"] = name;
    return call(app, "rule_set_save", {{"content", set.dump()}});
  };
  const std::string ZWNJ = "\u200c";
  for (const std::string& refused :
       std::vector<std::string>{"مغربی ", " iranian", "Iranian", "مغربي", "ارد" + ZWNJ + "و", "\u200fاردو",
                                "ایرانی (پیش\u200cفرض) ", "مغربی" + ZWNJ}) {
    const InvokeResult saved = save_named(refused);
    ASSERT_FALSE(saved.ok()) << refused;
    EXPECT_EQ(saved.code(), ErrorCode::invalid_input) << refused;
  }
  // Saved with spaces around it and آ written as ا with a madda: found by its composed, trimmed name.
  ASSERT_TRUE(save_named("  آرش  ").ok());
  ASSERT_TRUE(save_named("ا\u0653رش").ok());
  const InvokeResult sets = call(app, "rule_sets", json::object());
  ASSERT_TRUE(sets.ok());
  EXPECT_EQ(sets.value().size(), PRESETS.size() + 1);
  EXPECT_EQ(sets.value().back().at("name"), "آرش");
  for (const std::string& typed : std::vector<std::string>{"آرش", " آرش ", "ا\u0653رش"}) {
    const InvokeResult counted = call(app, "letter_breakdown", {{"input", "ة"}, {"rules", typed}});
    ASSERT_TRUE(counted.ok()) << typed << counted.error();
    EXPECT_EQ(counted.value().at("rules").at("total"), 400) << typed;
  }
  // A preset named with spaces around it is the preset, never a saved set's look-alike.
  const InvokeResult preset = call(app, "letter_breakdown", {{"input", "ة"}, {"rules", " maghribi "}});
  ASSERT_TRUE(preset.ok());
  EXPECT_EQ(preset.value().at("rules").at("stamp"), "مغربی");
  ASSERT_TRUE(call(app, "rule_set_delete", {{"name", " آرش"}}).ok());
  EXPECT_EQ(call(app, "letter_breakdown", {{"input", "ة"}, {"rules", "آرش"}}).code(), ErrorCode::invalid_input);
}

}  // namespace
}  // namespace velmora
