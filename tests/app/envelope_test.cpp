// The envelope's text: written directly for the usual answer, as one text or to a stream, yet byte for
// byte what the ordered document's dump gives, which every front-end and the web core's comparison rely on.
#include "app/envelope.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;

// The reference text: compact, with letters outside ASCII left as they are. The replace handler
// turns invalid UTF-8 into U+FFFD, where the default handler would throw and leave nothing to
// compare.
std::string dumped(const InvokeResult& result) {
  return envelope(result).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Takes the pieces as a front-end's sink does, each checked to hold whole characters: the web core converts
// them to UTF-16 one by one.
struct PieceSink final : EnvelopeSink {
  std::string text;
  void write(std::string_view piece) override {
    EXPECT_TRUE(is_valid_utf8(piece)) << "a piece cuts a character: " << piece;
    text += piece;
  }
};

// Bytes 0x00 to 0x1F, which JSON requires to be escaped, followed by 0x7F, which it does not.
// Appending char by char keeps the leading NUL in the string.
std::string every_control_character() {
  std::string text;
  for (char c = 0; c < 0x20; ++c) text += c;
  return text + "\x7f";
}

TEST(EnvelopeText, MatchesTheDocumentsDump) {
  struct Case {
    const char* why;
    InvokeResult result;
  };
  const Case cases[] = {
      {"a report", text_answer("━━━ روابط «محمد» (کبیر 92) ━━━\n\n• آب ← فیبوناچی یک\u200cطرفه\n")},
      {"the empty text", text_answer("")},
      {"quotes and backslashes", text_answer(R"(say "\" and \\ "\")")},
      {"every control character", text_answer(every_control_character())},
      {"a NUL inside", text_answer(std::string("a\0b", 3))},
      {"four-byte letters", text_answer("🎶 𝔸")},
      {"a stray continuation byte", text_answer("ab\x80 cd")},
      {"a cut sequence at the end", text_answer("محمد\xd9")},
      {"an encoded surrogate", text_answer("\xed\xa0\x80")},
      {"an overlong slash", text_answer("\xc0\xaf")},
      {"past U+10FFFF", text_answer("\xf4\x90\x80\x80")},
      {"a word list", words_answer({"محمد", "a\"b", "\x01"})},
      {"an object, numbers and null", json_answer(json{{"z", 1.5}, {"a", -3}, {"m", nullptr}, {"b", {true, 0.1}}})},
      {"empty containers",
       json_answer(json{{"a", json::array()}, {"o", json::object()}, {"n", 18446744073709551615u}})},
      {"bad bytes in a key and deep inside", json_answer(json{{"k\xff", {{"x", {"\xc3", "ok\n"}}}}, {"\"q\"", 1e300}})},
      {"a rejection", failure(ErrorCode::invalid_input, "واژه \"نامعتبر\"\n")},
      {"a rejection with bad bytes", failure(ErrorCode::io, "path \xff")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(envelope_text(c.result), dumped(c.result)) << c.why;
    std::ostringstream streamed;
    write_envelope(streamed, c.result);
    EXPECT_EQ(streamed.str(), dumped(c.result)) << c.why << ", streamed";
    PieceSink pieces;
    write_envelope(pieces, c.result);
    EXPECT_EQ(pieces.text, dumped(c.result)) << c.why << ", in pieces";
  }
}

// Compares with literal texts, so an error shared by envelope_text and dump would still show here.
TEST(EnvelopeText, EscapesAsJsonWithoutAsciiOnly) {
  struct Case {
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"محمد", R"({"ok":true,"value":"محمد"})"},
      {"a\"b\\c\nd\te\r\b\f", R"({"ok":true,"value":"a\"b\\c\nd\te\r\b\f"})"},
      {"\x01\x1f\x7f", "{\"ok\":true,\"value\":\"\\u0001\\u001f\x7f\"}"},
      {"ab\xff", R"({"ok":true,"value":"ab�"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(envelope_text(text_answer(c.value)), c.expected) << c.value;
}

}  // namespace
}  // namespace velmora
