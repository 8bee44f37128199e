// Dispatch through the table: unknown names, missing keys, payloads that are not objects.
#include "app/command_table.hpp"

#include <gtest/gtest.h>

#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

using nlohmann::json;

AppContext make_context() { return AppContext{{}, PathResolver{}}; }

TEST(CommandTable, NamesAreUnique) {
  const auto rows = command_table();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].name, rows[j].name);
}

TEST(CommandTable, RejectionsComeFromTheBridgeWithTheirCodes) {
  AppContext context = make_context();
  struct Case {
    const char* name;
    json args;
    ErrorCode code;
    const char* error;
  } cases[] = {
      {"calc_jafr1", json::object(), ErrorCode::not_found, "Command calc_jafr1 not found"},
      {"tahlil_riyazi", json::object(), ErrorCode::bad_argument, "command tahlil_riyazi missing required key input"},
      {"tahlil_riyazi", json::parse(R"({"input":5})"), ErrorCode::bad_argument,
       "invalid args `input` for command `tahlil_riyazi`: invalid type: integer `5`, expected a string"},
      {"calc_jafr", json("raw"), ErrorCode::bad_argument,
       "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
      {"ham_abjad", json{{"word", "محمد"}}, ErrorCode::not_loaded, "دیکشنری بارگذاری نشده است."},
      {"wafq", json{{"input", " "}}, ErrorCode::invalid_input, "یک عدد یا واژه وارد کن."},
  };
  for (const auto& c : cases) {
    const InvokeResult result = invoke_command(context, c.name, c.args);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(error_code_name(result.code()), error_code_name(c.code)) << c.name;
  }
}

TEST(CommandTable, RunsTheBodyWithDecodedArguments) {
  AppContext context = make_context();
  const InvokeResult result = invoke_command(context, "tahlil_riyazi", json::parse(R"({"input":"محمد","x":1})"));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_NE(result.value().get<std::string>().find("کبیر: 92"), std::string::npos);
}

// Every body reads its arguments by the names its row declares: given one valid value per declared key,
// no row that runs on the event thread answers with an internal error (an undeclared or mistyped read).
TEST(CommandTable, EveryBodyReadsOnlyItsDeclaredKeys) {
  AppContext context = make_context();
  context.state.install_dictionary(build_dictionary(DictionarySources{"محمد\nعلی\n", std::nullopt, std::nullopt, {}}));
  for (const CommandRow& row : command_table()) {
    if (row.runs_on == RunsOn::task || row.needs == Needs::paths) continue;  // downloads, loads and files
    json args = json::object();
    for (const ArgKey& key : row.args) {
      switch (key.kind) {
        case ArgKind::text: args[std::string(key.key)] = "محمد"; break;
        case ArgKind::u32: args[std::string(key.key)] = 92; break;
        case ArgKind::u64: args[std::string(key.key)] = 2; break;
        case ArgKind::boolean: args[std::string(key.key)] = true; break;
        case ArgKind::optional_u32: args[std::string(key.key)] = nullptr; break;
      }
    }
    const InvokeResult result = invoke_command(context, row.name, args);
    if (!result.ok()) {
      EXPECT_FALSE(result.error().starts_with(INTERNAL_ERROR)) << row.name << ": " << result.error();
    }
  }
}

TEST(CommandTable, StructuredResultsArriveAsJsonValues) {
  AppContext context = make_context();
  const InvokeResult breakdown = invoke_command(context, "letter_breakdown", json{{"input", "محمد"}});
  ASSERT_TRUE(breakdown.ok()) << breakdown.error();
  ASSERT_TRUE(breakdown.value().is_object());
  EXPECT_EQ(breakdown.value()["systems"][0]["total"], 92);
  EXPECT_EQ(invoke_command(context, "letter_breakdown", json::object()).error(),
            "command letter_breakdown missing required key input");

  EXPECT_EQ(invoke_command(context, "dictionary_status", json::object()).value(), (json{{"loaded", false}}));
  context.state.install_dictionary(build_dictionary(DictionarySources{"محمد\nعلی\n", {}, {}, {}}));
  EXPECT_EQ(invoke_command(context, "dictionary_status", json::object()).value(), (json{{"loaded", true}, {"words", 2}}));
}

}  // namespace
}  // namespace velmora
