// Argument decoding into a row's struct: kinds, bounds, choices, key order and the bridge's rejection texts.
#include "app/arguments.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

// Checks how a JSON object becomes a plain struct through a constexpr parameter list. Each entry
// ties a struct member to a JSON key, and the member's type or the choice table settles what is
// accepted. Decoding takes the entries in declared order and stops at the first failure, returning
// either the filled struct or an error with code bad_argument. The error texts are compared in
// full, so their wording is part of the contract.
enum class Colour : std::uint8_t { red, green };
// Pairs the name in the JSON with its enum value. The order matters: the rejection text lists the
// names in this order. One name is Persian, so matching and messages are tried with non-ASCII text
// too.
constexpr std::array COLOURS{choice_of("red", Colour::red), choice_of("سبز", Colour::green)};

struct SearchArgs {
  std::uint32_t target;
  std::uint64_t max_len;
  std::string exclude;
  Colour colour;
};
// The order here is the order of checking and so decides which error is reported when several keys
// are wrong. Key and member names are independent: maxLen fills max_len, and system fills colour.
constexpr auto SEARCH = params(arg<&SearchArgs::target>("target"), arg<&SearchArgs::max_len>("maxLen"),
                               arg<&SearchArgs::exclude>("exclude"),
                               choice<&SearchArgs::colour>("system", COLOURS, falls_back_to(Colour::red)));

// The pointers refer to string literals, which live for the whole run, so the parameter generator
// can copy rows freely.
struct RejectCase {
  const char* args;
  const char* error;
};

class SearchArgsRejected : public ::testing::TestWithParam<RejectCase> {};

// Asserting failure first matters, since error() is read right after it. A missing key and a value
// of the wrong kind share the code and differ in text alone.
TEST_P(SearchArgsRejected, FirstFailingKeyDecides) {
  const Result<SearchArgs> decoded = SEARCH.decode("search_abjad", json::parse(GetParam().args));
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), GetParam().error);
  EXPECT_EQ(decoded.code(), ErrorCode::bad_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SearchArgsRejected,
    ::testing::Values(
        RejectCase{R"({"target":-1,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid value: integer `-1`, expected u32"},
        RejectCase{
            R"({"target":1.5,"maxLen":20,"exclude":"","system":"kabir"})",
            "invalid args `target` for command `search_abjad`: invalid type: floating point `1.5`, expected u32"},
        RejectCase{
            R"({"target":1.0,"maxLen":20,"exclude":"","system":"kabir"})",
            "invalid args `target` for command `search_abjad`: invalid type: floating point `1.0`, expected u32"},
        RejectCase{
            R"({"target":1e2,"maxLen":20,"exclude":"","system":"kabir"})",
            "invalid args `target` for command `search_abjad`: invalid type: floating point `100.0`, expected u32"},
        RejectCase{R"({"target":"135","maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: string \"135\", expected u32"},
        RejectCase{
            R"({"target":4294967296,"maxLen":20,"exclude":"","system":"kabir"})",
            "invalid args `target` for command `search_abjad`: invalid value: integer `4294967296`, expected u32"},
        RejectCase{R"({"target":true,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: boolean `true`, expected u32"},
        RejectCase{R"({"target":null,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: null, expected u32"},
        RejectCase{R"({"target":135,"maxLen":-5,"exclude":"","system":"kabir"})",
                   "invalid args `maxLen` for command `search_abjad`: invalid value: integer `-5`, expected u64"},
        RejectCase{R"({"target":135,"maxLen":18446744073709551616,"exclude":"","system":"kabir"})",
                   "invalid args `maxLen` for command `search_abjad`: invalid type: floating point "
                   "`1.8446744073709552e+19`, expected u64"},
        // Order decides: the missing `exclude` is reported though `system` is wrong too.
        RejectCase{R"({"target":135,"maxLen":20,"system":7})", "command search_abjad missing required key exclude"},
        RejectCase{R"({"target":135,"maxLen":20,"exclude":3})",
                   "invalid args `exclude` for command `search_abjad`: invalid type: integer `3`, expected a string"}));

TEST(Arguments, AcceptsBoundsAndIgnoresUnlistedKeys) {
  // Both numbers are the largest of their type, 2^32 − 1 and 2^64 − 1, so a detour through a
  // signed or floating type would show up below.
  const Result<SearchArgs> decoded = SEARCH.decode(
      "search_abjad",
      json::parse(R"({"target":4294967295,"maxLen":18446744073709551615,"exclude":"","system":"سبز","extra":[1]})"));
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value().target, 4294967295u);
  EXPECT_EQ(decoded.value().max_len, 18446744073709551615u);
  // An empty text is a present value, unlike the missing key that is rejected above.
  EXPECT_EQ(decoded.value().exclude, "");
  EXPECT_EQ(decoded.value().colour, Colour::green);
}

// An enumerated value outside its choices: the declared fallback, the declared rejection, or else the
// bridge's invalid-args text naming the choices.
TEST(Arguments, ChoicesFallBackOrRejectAsDeclared) {
  struct Pick {
    Colour colour;
  };
  // The kind is right and just the name is unknown, so the three declarations below differ purely
  // in how they treat an unlisted choice.
  const json unknown = json::parse(R"({"colour":"blue"})");
  constexpr auto fallback = params(choice<&Pick::colour>("colour", COLOURS, falls_back_to(Colour::green)));
  // The fallback is green, the second choice, so a decoder that picked the first entry or left a
  // zero value would fail. json(unknown) passes a copy and keeps the object usable for the next
  // decode.
  EXPECT_EQ(fallback.decode("paint", json(unknown)).value().colour, Colour::green);

  // The {} in the declared text is replaced by the received name, and the code stays bad_argument.
  constexpr auto declared = params(choice<&Pick::colour>("colour", COLOURS, rejected_with("رنگ ناشناخته: {}")));
  EXPECT_EQ(declared.decode("paint", json(unknown)).error(), "رنگ ناشناخته: blue");
  EXPECT_EQ(declared.decode("paint", json(unknown)).code(), ErrorCode::bad_argument);

  constexpr auto strict = params(choice<&Pick::colour>("colour", COLOURS));
  EXPECT_EQ(strict.decode("paint", json(unknown)).error(),
            "invalid args `colour` for command `paint`: unknown variant \"blue\", expected one of `red`, `سبز`");
  // A choice is still a text: another kind is the usual mismatch, even where a fallback is declared.
  EXPECT_EQ(fallback.decode("paint", json::parse(R"({"colour":3})")).error(),
            "invalid args `colour` for command `paint`: invalid type: integer `3`, expected a string");
  // A listed name must still decode, or a parameter that refused everything would pass the strict
  // checks.
  EXPECT_EQ(strict.decode("paint", json::parse(R"({"colour":"red"})")).value().colour, Colour::red);
}

TEST(Arguments, OptionalU32IsAbsentNullOrNumber) {
  struct Chart {
    std::optional<std::uint32_t> bin;
  };
  // The optional member makes both an absent key and null decode to an empty value. A text is
  // still refused, even one that spells a number, and the message then names null as an
  // alternative.
  constexpr auto chart = params(arg<&Chart::bin>("bin"));
  EXPECT_FALSE(chart.decode("chart_data", json::parse(R"({"action":"x"})")).value().bin);
  EXPECT_FALSE(chart.decode("chart_data", json::parse(R"({"bin":null})")).value().bin);
  EXPECT_EQ(chart.decode("chart_data", json::parse(R"({"bin":25})")).value().bin, 25u);
  EXPECT_EQ(chart.decode("chart_data", json::parse(R"({"bin":"25"})")).error(),
            "invalid args `bin` for command `chart_data`: invalid type: string \"25\", expected u32 or null");
}

TEST(Arguments, BooleanRejectsStrings) {
  struct Weight {
    bool check;
  };
  constexpr auto weight = params(arg<&Weight::check>("checkWeight"));
  // The value is false on purpose: ok() must report that decoding worked, not that the flag was
  // set.
  EXPECT_TRUE(weight.decode("qafiye_cmd", json::parse(R"({"checkWeight":false})")).ok());
  EXPECT_EQ(weight.decode("qafiye_cmd", json::parse(R"({"checkWeight":"true"})")).error(),
            "invalid args `checkWeight` for command `qafiye_cmd`: invalid type: string \"true\", expected a boolean");
}

// A whole number left out, null or typed as blanks is the same as absent: the default, or none.
TEST(Arguments, WholeNumbersLeftOutNullOrBlankAreAbsent) {
  struct Page {
    std::int64_t offset;
    std::optional<std::int64_t> year;
  };
  constexpr auto page = params(whole<&Page::offset>("offset", {0, 100, "آغاز"}, 7),
                               optional_whole<&Page::year>("year", {1, 2000, "سال"}));
  struct Case {
    const char* args;
    std::int64_t offset;
    std::optional<std::int64_t> year;
  };
  for (const Case& c : {Case{"{}", 7, {}}, Case{R"({"offset":null,"year":null})", 7, {}},
                        Case{R"({"offset":"","year":""})", 7, {}}, Case{R"({"offset":"  ","year":" \t\n"})", 7, {}},
                        Case{R"({"offset":" ۳ ","year":12})", 3, 12}, Case{R"({"offset":0,"year":"2000"})", 0, 2000}}) {
    const Result<Page> decoded = page.decode("page", json::parse(c.args));
    ASSERT_TRUE(decoded.ok()) << c.args << ": " << decoded.error();
    EXPECT_EQ(decoded.value().offset, c.offset) << c.args;
    EXPECT_EQ(decoded.value().year, c.year) << c.args;
  }
}

// A text, and the name of a rule set, is refused past its bound before anything reads it; at it, accepted.
TEST(Arguments, TextsAndRuleNamesAreBoundedInclusively) {
  struct Note {
    std::string text;
    ChosenRules rules;
  };
  constexpr std::size_t BOUND = 8;
  constexpr auto note = params(arg<&Note::text>("text", BOUND), rules<&Note::rules>("rules"));
  std::size_t resolved = 0;
  const RulesResolver resolver = [&](std::string_view) -> Result<ChosenRules> {
    ++resolved;
    return ChosenRules{std::make_shared<const CompiledRules>(default_rules()), true};
  };
  auto decode = [&](std::size_t text_bytes, std::size_t name_bytes) {
    json args{{"text", std::string(text_bytes, 'a')}, {"rules", std::string(name_bytes, 'b')}};
    return note.decode("note", args, resolver);
  };
  EXPECT_TRUE(decode(BOUND, DEFAULT_TEXT_BOUND).ok());
  EXPECT_EQ(resolved, 1u);
  EXPECT_EQ(decode(BOUND + 1, 1).code(), ErrorCode::too_large);
  EXPECT_EQ(decode(BOUND, DEFAULT_TEXT_BOUND + 1).code(), ErrorCode::too_large);
  EXPECT_EQ(resolved, 1u) << "a name past its bound is never looked up";
}

TEST(Arguments, FixedTexts) {
  EXPECT_EQ(not_found_error("calc_abjad1"), "Command calc_abjad1 not found");
  // This text answers a payload that isn't a JSON object, so it names the key that was expected
  // instead of describing a value.
  EXPECT_EQ(bytes_payload_error("calc_abjad", "input"),
            "command calc_abjad expected a value for key input but the IPC call used a bytes payload");
}

}  // namespace
}  // namespace velmora
