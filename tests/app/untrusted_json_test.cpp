// The reader every transport uses for JSON from outside: depth is bounded while parsing, and every other
// text reads as nlohmann's parser reads it, value for value and type for type.
#include "app/untrusted_json.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::string nested(std::size_t levels, const std::string& inside = "") {
  return std::string(levels, '[') + inside + std::string(levels, ']');
}

TEST(UntrustedJson, DepthIsBoundedAtTheLimit) {
  struct Case {
    const char* why;
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"flat arguments", R"({"input":"محمد","bin":null})", true},
      {"arrays at the limit", nested(MAX_JSON_DEPTH), true},
      {"one level more", nested(MAX_JSON_DEPTH + 1), false},
      {"objects past the limit", "{\"x\":" + nested(MAX_JSON_DEPTH, "{}") + "}", false},
      // What crashed the server: far past any stack, deep inside an otherwise valid argument object.
      {"200,000 levels", R"({"input":"1","x":)" + nested(200000) + "}", false},
      {"200,000 unclosed", std::string(200000, '['), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Result<nlohmann::json> parsed = parse_untrusted_json(c.text);
    ASSERT_EQ(parsed.ok(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(parsed.value(), nlohmann::json::parse(c.text));
    } else {
      EXPECT_NE(parsed.error().find("256"), std::string::npos) << parsed.error();
    }
  }
}

TEST(UntrustedJson, TextThatIsNotJsonIsDiscardedNotRejected) {
  for (const char* text : {"", "not json", "{\"input\":", "[1,2"}) {
    SCOPED_TRACE(text);
    const Result<nlohmann::json> parsed = parse_untrusted_json(text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed.value().is_discarded());
  }
}

// Equal as values and as types: 1, 1u and 1.0 compare equal in nlohmann but are different answers.
bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !same(it.value(), b.at(it.key()))) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  return a.is_discarded() || a == b;
}

void expect_read_as_nlohmann_reads(const std::string& text) {
  const Result<nlohmann::json> ours = parse_untrusted_json(text);
  ASSERT_TRUE(ours.ok()) << testing::PrintToString(text);
  const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(same(ours.value(), theirs))
      << testing::PrintToString(text) << " ours " << ours.value().dump() << " nlohmann " << theirs.dump();
}

TEST(UntrustedJson, ReadsEveryTextAsNlohmannDoes) {
  const std::string cases[] = {
      // numbers: integers while they fit, doubles past them and with a fraction or exponent
      "0",
      "-0",
      "7",
      "-7",
      "1.0",
      "1e2",
      "1E+2",
      "-1.5e-3",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "1e400",
      "-1e400",
      "1e-400",
      "01",
      "1.",
      ".5",
      "+1",
      "-",
      "1e",
      "1e+",
      "--1",
      "0x10",
      "1_000",
      "[1,-0,2.50]",
      // strings: escapes, surrogate pairs and their faults, raw bytes
      R"("")",
      R"("a\"b\\c\/d\b\f\n\r\t")",
      R"("\u0000\u0041\u06CC")",
      R"("\uD83D\uDE00")",
      R"("\uDE00")",
      R"("\uD83D")",
      R"("\uD83Dx")",
      R"("\uD83D\u0041")",
      R"("\u12")",
      R"("\u12G4")",
      R"("\x41")",
      R"("\'")",
      "\"tab\there\"",
      "\"line\nbreak\"",
      "\"\x7F\"",
      "\"\xD9\x85\xD8\xAD\"",
      "\"\xD9\"",
      "\"\xC0\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"unclosed",
      "\"a\\",
      std::string("\"a\0b\"", 5),
      // literals, space, structure
      "true",
      "false",
      "null",
      "tru",
      "nul",
      "True",
      "NULL",
      " \t\r\n[true] \n",
      "\f1",
      "\v1",
      "\xC2\xA0"
      "1",
      "\xEF\xBB\xBF{\"a\":1}",
      "\xEF\xBB{}",
      "{}",
      "[]",
      "[ ]",
      "{ }",
      "[1,]",
      "{\"a\":1,}",
      "[,1]",
      "{,}",
      R"({"a":1,"a":2})",
      R"({"a":{"b":[1,{"c":null}]}})",
      R"({"a" 1})",
      R"({a:1})",
      R"({"a":1 "b":2})",
      "[1 2]",
      "[1]]",
      "{}{}",
      "[1] x",
      "",
      " ",
      "\xEF\xBB\xBF",
  };
  for (const std::string& text : cases) expect_read_as_nlohmann_reads(text);
  // Long strings, read sixteen bytes at a time: each kind of byte that ends a plain run, at every offset.
  for (const std::string stop : {"\x1F", "\x01", "\t", "\"", "\\n", "\xD9", "\x7F", "\xD9\x85"}) {
    for (std::size_t offset = 0; offset < 40; ++offset) {
      std::string text = "[\"" + std::string(offset, 'a') + stop + std::string(40 - offset, 'b') + "\"]";
      expect_read_as_nlohmann_reads(text);
    }
  }
  // One difference on purpose: nlohmann ends its input at a NUL byte and ignores what follows.
  EXPECT_TRUE(parse_untrusted_json(std::string("[1]\0[", 5)).value().is_discarded());
}

// Small random edits of real requests: most are broken somewhere, in every way an edit can break them.
TEST(UntrustedJson, EditedRequestsReadAsNlohmannReadsThem) {
  const std::vector<std::string> seeds = {
      R"({"cmd":"calc_abjad","args":{"input":"محمد \u200c علی","n":-12.5e1,"ok":[true,false,null]}})",
      R"([{"a":"\uD83D\uDE00\n"},[1,2,[3,{}]],"x\\y",0,-0.0,1e9])",
  };
  const std::string alphabet = "{}[]\":,\\-+.0123456789eEtrunlfasu \t\n\xD9\x85\x80\xFF\x01";
  std::mt19937 rng(20261214);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[rng() % seeds.size()];
    for (unsigned edits = 1 + rng() % 3; edits > 0 && !text.empty(); --edits) {
      const std::size_t at = rng() % text.size();
      const char byte = alphabet[rng() % alphabet.size()];
      switch (rng() % 3) {
        case 0: text[at] = byte; break;
        case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
        default: text.erase(at, 1 + rng() % 4); break;
      }
    }
    expect_read_as_nlohmann_reads(text);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace velmora
