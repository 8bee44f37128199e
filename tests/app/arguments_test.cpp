// Argument decoding: kinds, bounds, key order and the bridge's rejection texts.
#include "app/arguments.hpp"

#include <array>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

constexpr std::array SEARCH_KEYS{ArgKey{"target", ArgKind::u32}, ArgKey{"maxLen", ArgKind::u64},
                                 ArgKey{"exclude", ArgKind::text}, ArgKey{"system", ArgKind::text}};

struct RejectCase {
  const char* args;
  const char* error;
};

class SearchArgsRejected : public ::testing::TestWithParam<RejectCase> {};

TEST_P(SearchArgsRejected, FirstFailingKeyDecides) {
  const Result<Args> decoded = decode_args("search_abjad", SEARCH_KEYS, json::parse(GetParam().args));
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SearchArgsRejected,
    ::testing::Values(
        RejectCase{R"({"target":-1,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid value: integer `-1`, expected u32"},
        RejectCase{R"({"target":1.5,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: floating point `1.5`, expected u32"},
        RejectCase{R"({"target":1.0,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: floating point `1.0`, expected u32"},
        RejectCase{R"({"target":1e2,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: floating point `100.0`, expected u32"},
        RejectCase{R"({"target":"135","maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: string \"135\", expected u32"},
        RejectCase{R"({"target":4294967296,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid value: integer `4294967296`, expected u32"},
        RejectCase{R"({"target":true,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: boolean `true`, expected u32"},
        RejectCase{R"({"target":null,"maxLen":20,"exclude":"","system":"kabir"})",
                   "invalid args `target` for command `search_abjad`: invalid type: null, expected u32"},
        RejectCase{R"({"target":135,"maxLen":-5,"exclude":"","system":"kabir"})",
                   "invalid args `maxLen` for command `search_abjad`: invalid value: integer `-5`, expected u64"},
        RejectCase{R"({"target":135,"maxLen":18446744073709551616,"exclude":"","system":"kabir"})",
                   "invalid args `maxLen` for command `search_abjad`: invalid type: floating point `1.8446744073709552e+19`, expected u64"},
        // Order decides: the missing `exclude` is reported though `system` is wrong too.
        RejectCase{R"({"target":135,"maxLen":20,"system":7})", "command search_abjad missing required key exclude"},
        RejectCase{R"({"target":135,"maxLen":20,"exclude":3})",
                   "invalid args `exclude` for command `search_abjad`: invalid type: integer `3`, expected a string"}));

TEST(Arguments, AcceptsBoundsAndIgnoresUnlistedKeys) {
  const Result<Args> decoded = decode_args(
      "search_abjad", SEARCH_KEYS,
      json::parse(R"({"target":4294967295,"maxLen":18446744073709551615,"exclude":"","system":"kabir","extra":[1]})"));
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value().u32("target"), 4294967295u);
  EXPECT_EQ(decoded.value().u64("maxLen"), 18446744073709551615u);
  EXPECT_EQ(decoded.value().text("exclude"), "");
  EXPECT_EQ(decoded.value().text("system"), "kabir");
}

// A body reads by name: an undeclared key, or a declared key read as another kind, is an error the
// command boundary reports, never another argument's value.
TEST(Arguments, ReadingAnUndeclaredKeyOrKindThrows) {
  const Result<Args> decoded =
      decode_args("search_abjad", SEARCH_KEYS, json::parse(R"({"target":1,"maxLen":2,"exclude":"","system":"k"})"));
  ASSERT_TRUE(decoded.ok());
  EXPECT_THROW((void)decoded.value().text("extra"), std::logic_error);
  EXPECT_THROW((void)decoded.value().u64("target"), std::logic_error);
}

TEST(Arguments, OptionalU32IsAbsentNullOrNumber) {
  constexpr std::array bin{ArgKey{"action", ArgKind::text}, ArgKey{"bin", ArgKind::optional_u32}};
  EXPECT_FALSE(decode_args("chart_data", bin, json::parse(R"({"action":"x"})")).value().optional_u32("bin"));
  EXPECT_FALSE(decode_args("chart_data", bin, json::parse(R"({"action":"x","bin":null})")).value().optional_u32("bin"));
  EXPECT_EQ(decode_args("chart_data", bin, json::parse(R"({"action":"x","bin":25})")).value().optional_u32("bin"), 25u);
  EXPECT_EQ(decode_args("chart_data", bin, json::parse(R"({"action":"x","bin":"25"})")).error(),
            "invalid args `bin` for command `chart_data`: invalid type: string \"25\", expected u32 or null");
}

TEST(Arguments, BooleanRejectsStrings) {
  constexpr std::array keys{ArgKey{"checkWeight", ArgKind::boolean}};
  EXPECT_TRUE(decode_args("qafiye_cmd", keys, json::parse(R"({"checkWeight":false})")).ok());
  EXPECT_EQ(decode_args("qafiye_cmd", keys, json::parse(R"({"checkWeight":"true"})")).error(),
            "invalid args `checkWeight` for command `qafiye_cmd`: invalid type: string \"true\", expected a boolean");
}

TEST(Arguments, FixedTexts) {
  EXPECT_EQ(not_found_error("calc_abjad1"), "Command calc_abjad1 not found");
  EXPECT_EQ(bytes_payload_error("calc_abjad", "input"),
            "command calc_abjad expected a value for key input but the IPC call used a bytes payload");
}

}  // namespace
}  // namespace velmora
