// A request's body: a text sent as raw bytes after its JSON arguments, or the arguments' JSON alone; what
// the bytes become, and who is blamed for a body that cannot be read.
#include "app/text_body.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;

TEST(TextBody, TheBytesAfterTheFirstLineAreTheTextAsTheyStand) {
  // Quotes, backslashes, line ends, a joiner and a leading line feed: nothing is unescaped or trimmed.
  const std::string text = "\nچو در منزل «گزید»\t\"آن\" یار\\جانی\r\nبجو تاریخش\u200cاز خاک مصلی\n";
  const Result<json> args = arguments_with_text(R"({"year":"791","maxWords":3})"
                                                "\n" +
                                                    text,
                                                "text");
  ASSERT_TRUE(args) << args.error();
  EXPECT_EQ(args.value(), (json{{"year", "791"}, {"maxWords", 3}, {"text", text}}));

  const Result<json> empty = arguments_with_text("{}\n", "text");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(empty.value(), (json{{"text", ""}}));
}

TEST(TextBody, MalformedBodiesAreTheCallersFaultAndBytesThatAreNoTextTheFiles) {
  struct Case {
    const char* why;
    std::string body;
    std::string key;
    ErrorCode code;
  };
  const Case cases[] = {
      {"no line ends the arguments", R"({"year":"791"})", "text", ErrorCode::bad_argument},
      {"the first line is not JSON", "year=791\nخاک مصلی", "text", ErrorCode::bad_argument},
      {"the first line is no object", "[\"791\"]\nخاک مصلی", "text", ErrorCode::bad_argument},
      {"the text's key is also among the arguments",
       R"({"text":"x"})"
       "\nخاک مصلی",
       "text", ErrorCode::bad_argument},
      {"no key is named", "{}\nخاک مصلی", "", ErrorCode::bad_argument},
      {"the arguments nest too deep", std::string(300, '[') + "\nخاک", "text", ErrorCode::too_deep},
      {"the file is an image", std::string("{}\n\x89PNG\r\n\x1a\n\0\0", 11), "text", ErrorCode::invalid_input},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Result<json> args = arguments_with_text(c.body, c.key);
    ASSERT_FALSE(args);
    EXPECT_EQ(args.code(), c.code);
    if (c.code == ErrorCode::invalid_input) {
      EXPECT_NE(args.error().find("Windows-1256"), std::string::npos) << args.error();
    }
  }
}

// A file saved in Windows-1256 or UTF-16 reads as the same text saved in UTF-8.
TEST(TextBody, AFileIsReadInTheEncodingItWasSavedIn) {
  const std::string utf8 = "خاك مصلي";
  for (const std::string& saved : {std::string("\xCE\xC7\xDF \xE3\xD5\xE1\xED"),
                                   std::string("\xFF\xFE\x2E\x06\x27\x06\x43\x06\x20\x00\x45\x06\x35\x06"
                                               "\x44\x06\x4A\x06",
                                               18),
                                   "\xEF\xBB\xBF" + utf8}) {
    const Result<json> args = arguments_with_text("{}\n" + saved, "text");
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(args.value().at("text"), utf8);
  }
}

// Without a text key the body is the JSON of the arguments; anything else goes on whole, as bytes the
// command table refuses for its keys.
TEST(TextBody, WithoutATextKeyTheBodyIsJsonOrGoesOnAsBytes) {
  const std::pair<std::string, json> cases[] = {
      {R"({"input":"محمد"})", json{{"input", "محمد"}}},
      {"محمد\nعلی", json("محمد\nعلی")},
      {"", json("")},
  };
  for (const auto& [body, args] : cases) {
    SCOPED_TRACE(body);
    const Result<json> read = request_arguments(body, "");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), args);
  }
  EXPECT_EQ(request_arguments(std::string(300, '['), "").code(), ErrorCode::too_deep);
}

}  // namespace
}  // namespace velmora
