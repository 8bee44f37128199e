// Dispatch through the table: unknown names, missing keys, payloads that are not objects.
#include "app/command_table.hpp"

#include <algorithm>
#include <string_view>

#include <gtest/gtest.h>

#include "abjad/numeral_systems.hpp"

#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

using nlohmann::json;

// Sends command names and JSON arguments through invoke_command and checks the answers or refusals
// that come back. A call passes through name lookup, then argument decoding, then the command's
// body, and the tests reach each of these stages. Every test builds its own context with no
// dictionary in it, and those that need words install a small one first. Results are compared as
// JSON values, refusals by text, by code or by both.
AppContext make_context() { return AppContext{{}, PathResolver{}}; }

TEST(CommandTable, NamesAreUnique) {
  const auto rows = command_table();
  // Compares each pair of rows once. Commands are found by name, so two rows with the same name
  // would make the lookup ambiguous.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].name, rows[j].name);
}

TEST(CommandTable, RejectionsComeFromTheBridgeWithTheirCodes) {
  AppContext context = make_context();
  struct Case {
    const char* name;
    json args;
    ErrorCode code;
    // The rows fail at successive stages: unknown name, missing key, wrong kind, a payload that
    // isn't an object, then two refusals from the body. The single space for wafq is a valid text
    // to the decoder, so it is the body that turns it down, with invalid_input instead of
    // bad_argument.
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
    const InvokeResult result = invoke_command(context, c.name, json(c.args));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error(), c.error);
    // Comparing names instead of enum values makes a failure print readable codes.
    EXPECT_EQ(error_code_name(result.code()), error_code_name(c.code)) << c.name;
  }
}

TEST(CommandTable, RunsTheBodyWithDecodedArguments) {
  AppContext context = make_context();
  // The unlisted key x must not disturb the call. The word is worth 40 + 8 + 40 + 4 = 92, and that
  // part of the report alone is checked, so the rest of its wording may change.
  const InvokeResult result = invoke_command(context, "tahlil_riyazi", json::parse(R"({"input":"محمد","x":1})"));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_NE(result.value().get<std::string>().find("کبیر: 92"), std::string::npos);
}

// A valid value of every kind for every declared key reaches every row's body without an internal error.
// Only the download of every required file is left out: it would go to the network.
TEST(CommandTable, EveryRowRunsWithValidArgumentsOfItsDeclaredKinds) {
  AppContext context = make_context();
  context.state.install_dictionary(build_dictionary(DictionarySources{"محمد\nعلی\n", std::nullopt, std::nullopt, {}}));
  for (const CommandRow& row : command_table()) {
    if (row.name == "dl_ensure_required") continue;
    json args = json::object();
    for (const ArgSpec& spec : row.args) {
      const std::string key(spec.key);
      switch (spec.kind) {
        case ArgKind::text: args[key] = "محمد"; break;
        case ArgKind::u32: args[key] = 92; break;
        case ArgKind::u64: args[key] = 2; break;
        case ArgKind::boolean: args[key] = true; break;
        case ArgKind::optional_u32: args[key] = nullptr; break;
        case ArgKind::choice: args[key] = std::string(spec.choices.front().name); break;
        case ArgKind::whole: args[key] = spec.range.max; break;
        case ArgKind::rules: args[key] = std::string(PRESETS.back().key); break;
      }
    }
    const InvokeResult result = invoke_command(context, row.name, json(args));
    if (!result.ok()) {
      EXPECT_NE(result.code(), ErrorCode::internal) << row.name << ": " << result.error();
    }
  }
}

// Enumerated arguments: the systems fall back to kabir, the actions and tabs keep their own rejection text.
// The numeral system a search counts in, by its Latin key or Persian name exactly; anything else is kabir.
TEST(CommandTable, SystemKeysSelectSystemsExactly) {
  const CommandRow* row = find_command("search_abjad");
  ASSERT_NE(row, nullptr);
  const auto spec =
      std::find_if(row->args.begin(), row->args.end(), [](const ArgSpec& a) { return a.key == "system"; });
  ASSERT_NE(spec, row->args.end());
  struct Case {
    std::string_view key;
    AbjadSystem system;
  };
  const Case cases[] = {
      {"kabir", AbjadSystem::kabir},       {"vazi", AbjadSystem::vazi},        {"وضعی", AbjadSystem::vazi},
      {"abtath", AbjadSystem::abtath},     {"ابتث", AbjadSystem::abtath},      {"ahtam", AbjadSystem::ahtam},
      {"اهطم", AbjadSystem::ahtam},        {"ayqagh", AbjadSystem::ayqagh},    {"ایقغ", AbjadSystem::ayqagh},
      {"avilmana", AbjadSystem::avilmana}, {"اویلمنع", AbjadSystem::avilmana}, {"maghribi", AbjadSystem::maghribi},
      {"مغربی", AbjadSystem::maghribi},    {"Kabir", AbjadSystem::kabir},      {"Vazi", AbjadSystem::kabir},
      {" vazi", AbjadSystem::kabir},       {"", AbjadSystem::kabir},
  };
  for (const Case& c : cases) {
    json object{{"system", std::string(c.key)}};
    const Result<ArgValue> value = decode_arg("search_abjad", *spec, object);
    ASSERT_TRUE(value.ok()) << c.key;
    EXPECT_EQ(static_cast<AbjadSystem>(std::get<std::uint8_t>(value.value())), c.system) << c.key;
  }
}

TEST(CommandTable, ChoicesOutsideTheDeclaredOnes) {
  AppContext context = make_context();
  context.state.install_dictionary(build_dictionary(DictionarySources{"محمد\nحمدم\nعلی\n", {}, {}, {}}));
  const json kabir = invoke_command(context, "search_abjad",
                                    json{{"target", 92}, {"maxLen", 20}, {"exclude", ""}, {"system", "kabir"}})
                         .value();
  EXPECT_EQ(invoke_command(context, "search_abjad",
                           json{{"target", 92}, {"maxLen", 20}, {"exclude", ""}, {"system", "Kabir?"}})
                .value(),
            kabir);
  const struct {
    const char* name;
    json args;
    const char* error;
  } rejected[] = {
      {"kashf_dispatcher", json{{"action", "AMAR"}, {"input", ""}}, "action ناشناخته: AMAR"},
      {"kashf_dispatcher", json{{"action", ""}, {"input", ""}}, "action ناشناخته: "},
      {"chart_data", json{{"action", "length "}, {"bin", nullptr}}, "action ناشناخته: length "},
      {"history_list", json{{"tab", "../x"}}, "نام زبانه نامعتبر است: ../x"},
  };
  for (const auto& c : rejected) {
    const InvokeResult result = invoke_command(context, c.name, json(c.args));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(result.code(), ErrorCode::bad_argument);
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
  const json statuses = invoke_command(context, "dl_status", json::object()).value();
  ASSERT_TRUE(statuses.is_array());
  context.state.install_dictionary(build_dictionary(DictionarySources{"محمد\nعلی\n", {}, {}, {}}));
  EXPECT_EQ(invoke_command(context, "dictionary_status", json::object()).value(),
            (json{{"loaded", true}, {"words", 2}}));
  EXPECT_TRUE(invoke_command(context, "chart_data", json{{"action", "length"}}).value().is_array());
}

// Scripts keep the list's order; "common" puts the attested words first, for the search and the equal values.
TEST(CommandTable, CommonWordsFirstOnlyWhenAsked) {
  AppContext context = make_context();
  // The four words are anagrams worth 92 each, so value can't tell them apart and the order alone
  // is tested. The last source holds the attested words, deliberately in another order than the
  // main list.
  context.state.install_dictionary(
      build_dictionary(DictionarySources{"حمدم\nمحمد\nدمحم\nمدحم\n", {}, {}, {}, "مدحم\nمحمد\n"}));
  const json search{{"target", 92}, {"maxLen", 20}, {"exclude", ""}, {"system", "kabir"}};
  EXPECT_EQ(invoke_command(context, "search_abjad", json(search)).value(), (json{"حمدم", "محمد", "دمحم", "مدحم"}));
  json common = search;
  common["order"] = "common";
  // The attested words move to the front but keep the main list's order, محمد before مدحم, not the
  // order of their own source. The others follow, also in list order.
  EXPECT_EQ(invoke_command(context, "search_abjad", json(common)).value(), (json{"محمد", "مدحم", "حمدم", "دمحم"}));
  // The word asked about is left out of its own equals, so three of the four remain.
  EXPECT_EQ(invoke_command(context, "ham_abjad", json{{"word", "دمحم"}}).value(), (json{"حمدم", "محمد", "مدحم"}));
  EXPECT_EQ(invoke_command(context, "ham_abjad", json{{"word", "دمحم"}, {"order", "common"}}).value(),
            (json{"محمد", "مدحم", "حمدم"}));
  EXPECT_EQ(invoke_command(context, "common_words", json::object()).value(), (json{"محمد", "مدحم"}));
  common["order"] = "rare";
  // Unlike system, order has no fallback for an unknown name; leaving the key out is what gives
  // the list's order.
  EXPECT_EQ(invoke_command(context, "search_abjad", json(common)).code(), ErrorCode::bad_argument);
}

// Text copied from a PDF: presentation forms and ligatures count as the letters they stand for in our own
// commands, whatever the rules; the dotted and undotted letters' totals beside.
TEST(CommandTable, PresentationFormsCountAsTheirLettersAndDotsSplitTheTotal) {
  AppContext context = make_context();
  struct Case {
    const char* command;
    json args;
    const char* pointer;
    std::uint64_t value;
  } cases[] = {
      {"chronogram_value", {{"input", "ﺧﺎﮎ ﻣﺼﻠﯽ"}}, "/letters", 791},
      {"chronogram_value", {{"input", "ﺧﺎﮎ ﻣﺼﻠﯽ"}, {"rules", "urdu"}}, "/letters", 791},
      {"letter_breakdown", {{"input", "بسم ﷲ الرحمن الرحيم"}}, "/rules/total", 786},
      {"letter_breakdown", {{"input", "بسم ﷲ الرحمن الرحيم"}}, "/systems/0/total", 786},
      {"number_to_letters", {{"input", "ﷲ"}}, "/number", 66},
      {"wafq", {{"input", "ﻻ"}, {"rules", "maghribi"}}, "/number", 31},
      {"compare_words", {{"input", "ﷲ"}}, "/rows/0/1", 66},
      // Dotted and undotted letters apart: خ ی against ا ک م ص ل.
      {"letter_breakdown", {{"input", "خاک مصلی"}}, "/dotted", 610},
      {"letter_breakdown", {{"input", "خاک مصلی"}}, "/undotted", 181},
      {"letter_breakdown", {{"input", "ﺧﺎﮎ ﻣﺼﻠﯽ"}}, "/dotted", 610},
      {"letter_breakdown", {{"input", "مدينة"}, {"rules", "ottoman"}}, "/dotted", 460},  // ي ن ة
      {"letter_breakdown", {{"input", "مدينة"}, {"rules", "ottoman"}}, "/undotted", 44},
      // ہ counts nothing by default, ه under the Urdu rules: the one other reading.
      {"letter_breakdown", {{"input", "بہار"}}, "/rules/total", 203},
      {"letter_breakdown", {{"input", "بہار"}}, "/alternatives/0/total", 208},
  };
  for (const Case& c : cases) {
    const InvokeResult answer = invoke_command(context, c.command, json(c.args));
    ASSERT_TRUE(answer.ok()) << c.command << ": " << answer.error();
    EXPECT_EQ(answer.value().at(json::json_pointer(c.pointer)), c.value) << c.command << " " << c.args.dump();
  }
}

// A pure computation moves off the event thread once its declared texts together reach the bound; a row
// that reads files or the word list stays where it runs, and a task row always runs as a task.
TEST(CommandTable, LaneFollowsTheTextsACallDeclares) {
  const std::string below(HEAVY_TEXT_BYTES - 1, 'a');
  struct Case {
    std::string_view command;
    json args;
    Lane lane;
  };
  const Case cases[] = {
      {"letter_breakdown", {{"input", below}}, Lane::event_thread},
      {"letter_breakdown", {{"input", below + "a"}}, Lane::heavy},
      {"letter_breakdown", {{"input", below}, {"rules", "x"}}, Lane::heavy},  // every declared text adds
      {"letter_breakdown", {{"input", below}, {"unlisted", "x"}}, Lane::event_thread},
      {"letter_breakdown", json::array({below + below}), Lane::event_thread},
      {"save_csv", {{"filename", "a.csv"}, {"content", below + below}}, Lane::event_thread},
      {"chronogram_find", {{"text", "a"}}, Lane::task},
  };
  for (const Case& c : cases) {
    const CommandRow* row = find_command(c.command);
    ASSERT_NE(row, nullptr) << c.command;
    EXPECT_EQ(lane_of(*row, c.args), c.lane) << c.command << " " << c.args.dump().size();
  }
}

}  // namespace
}  // namespace velmora
