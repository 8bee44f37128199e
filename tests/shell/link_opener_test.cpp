// Which addresses leave the window for the system's handler and which pages count as the window's own.
#include "shell/link_opener.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(LinkOpener, OnlyTheFourSchemesAreExternal) {
  for (const char* uri : {"http://example.com", "https://example.com/a?b#c", "mailto:a@example.com", "tel:+98123",
                          "HTTPS://EXAMPLE.COM", "Mailto:x@y"}) {
    EXPECT_TRUE(is_external_address(uri)) << uri;
  }
  for (const char* uri : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "velmora://app/index.html",
                          "data:text/html,x", "httpx://a", "http", "", "about:blank", " https://example.com"}) {
    EXPECT_FALSE(is_external_address(uri)) << uri;
  }
}

TEST(LinkOpener, OwnPagesAreThoseOfTheAppScheme) {
  for (const char* uri : {"velmora://app/index.html", "velmora://app/", "velmora://app/index.html#help"}) {
    EXPECT_TRUE(is_own_address(uri)) << uri;
  }
  for (const char* uri : {"velmora://app", "velmora://app.evil/index.html", "velmora://appx/", "https://app/index.html",
                          "velmora:app/index.html", "about:blank", ""}) {
    EXPECT_FALSE(is_own_address(uri)) << uri;
  }
}

}  // namespace
}  // namespace velmora
