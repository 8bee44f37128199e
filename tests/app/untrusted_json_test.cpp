// The reader every transport uses for JSON from outside: depth is bounded while parsing, and every other
// text reads as nlohmann's parser reads it, value for value and type for type.
#include "app/untrusted_json.hpp"

#include <gtest/gtest.h>

#include <array>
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

namespace velmora {
namespace {

// The reading that may take the text's buffer for its longest string must read every text as the one that
// copies: the same value, the same discarded text, the same refusal.
void expect_read_in_place_as_copied(const std::string& text) {
  const Result<nlohmann::json> copied = parse_untrusted_json(text);
  const Result<nlohmann::json> in_place = parse_untrusted_json_in_place(std::string(text));
  ASSERT_EQ(copied.ok(), in_place.ok()) << text.substr(0, 80);
  if (!copied.ok()) return;
  EXPECT_TRUE(same(in_place.value(), copied.value())) << text.substr(0, 80);
}

TEST(UntrustedJson, ALongStringReadInPlaceIsTheStringCopied) {
  // Long enough to take the buffer; escapes of every length spread through it, so the bytes written fall
  // ever further behind the bytes read.
  std::string long_text;
  for (int i = 0; long_text.size() < 100000; ++i) {
    long_text += "مصلی ";
    long_text += std::array<const char*, 6>{"\\n", "\\t", "\\\"", "\\u06CC", "\\uD83D\\uDE00", "\\\\"}[i % 6];
  }
  const std::string s = "\"" + long_text + "\"";
  const std::string cases[] = {
      s,
      "[" + s + "]",
      R"({"cmd":"chronogram_find","args":{"text":)" + s + R"(,"year":"791"}})",
      // A repeated key drops the value holding the long string, at its own level and further out.
      R"({"a":)" + s + R"(,"a":1})",
      R"({"a":1,"a":)" + s + "}",
      R"({"x":{"t":)" + s + R"(},"x":[2]})",
      R"({"x":{"t":)" + s + R"(,"t":"short"},"y":3})",
      // As a key, the string is copied; two long strings, only one can be most of the text.
      "{" + s + ":1}",
      "[" + s + "," + s + "]",
      // Broken after the long string, inside it, at its end.
      "[" + s + ",]",
      "[" + s,
      "[\"" + long_text,
      "[\"" + long_text + "\\x\"]",
      "[\"" + long_text + "\xD9\"]",
      "[\"" + long_text + "\x01\"]",
      "[\"" + long_text + "\\uD83D\"]",
      std::string(300, '[') + s + std::string(300, ']'),
  };
  for (const std::string& text : cases) expect_read_in_place_as_copied(text);

  // Random edits of a request with a long text, near its structure and inside the text.
  std::mt19937 rng(20270103);
  const std::string request = cases[2];
  const std::string alphabet = "{}[]\":,\\nu0D\xD9\x85\x01 ";
  for (int round = 0; round < 300; ++round) {
    std::string text = request;
    for (unsigned edits = 1 + rng() % 3; edits > 0; --edits) {
      const std::size_t near = rng() % 3;
      const std::size_t at = near == 0 ? rng() % 48 : near == 1 ? text.size() - 1 - rng() % 24 : rng() % text.size();
      const char byte = alphabet[rng() % alphabet.size()];
      if (rng() % 2) {
        text[at] = byte;
      } else {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
      }
    }
    expect_read_in_place_as_copied(text);
  }
}

}  // namespace
}  // namespace velmora
