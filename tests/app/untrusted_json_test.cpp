// The reader every transport uses for JSON from outside: depth is bounded while parsing.
#include "app/untrusted_json.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace velmora
