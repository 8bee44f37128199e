// The embedded interface files: the same bytes as the build's input, typed by extension, nothing else.
#include "shell/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Reads in binary mode so the bytes stay as built. A file that cannot be opened gives an empty
// string, which the caller must check.
std::string read_dist(const std::string& path) {
  std::ifstream in(std::string(VELMORA_UI_DIST) + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The catalogues of the languages besides the default, as build-facts.json lists them (comma-separated).
std::vector<std::string> catalogues() {
  std::vector<std::string> paths;
  for (const auto part : std::string_view(VELMORA_UI_CATALOGUES) | std::views::split(',')) {
    paths.emplace_back(part.begin(), part.end());
  }
  return paths;
}

// The requested path and the file on disk differ only for "/", which serves the index page.
struct AssetCase {
  const char* request;
  const char* file;
  const char* type;
};

TEST(EmbeddedAssets, ServesEachFileDecompressedWithItsType) {
  const AssetCase cases[] = {
      {"/index.html", "/index.html", "text/html; charset=utf-8"},
      {"/", "/index.html", "text/html; charset=utf-8"},
      // The names come from build-facts.json through CMake.
      {VELMORA_UI_SCRIPT, VELMORA_UI_SCRIPT, "text/javascript; charset=utf-8"},
      {VELMORA_UI_STYLES, VELMORA_UI_STYLES, "text/css; charset=utf-8"},
      {VELMORA_UI_FONT, VELMORA_UI_FONT, "application/octet-stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const auto asset = find_asset(c.request);
    ASSERT_TRUE(asset.has_value());
    const std::string expected = read_dist(c.file);
    // Catches a dist file that could not be read before its bytes are compared.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(asset->body, expected);
    EXPECT_EQ(asset->content_type, c.type);
  }
}

TEST(EmbeddedAssets, ServesEachCatalogueDecompressedAsJson) {
  const auto paths = catalogues();
  ASSERT_FALSE(paths.empty());
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    const auto asset = find_asset(path);
    ASSERT_TRUE(asset.has_value());
    const std::string expected = read_dist(path);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(asset->body, expected);
    EXPECT_EQ(asset->content_type, "application/json");
  }
}

TEST(EmbeddedAssets, ListsExactlyTheFourInterfaceFilesAndTheCatalogues) {
  std::vector<std::string_view> expected{"/index.html", VELMORA_UI_SCRIPT, VELMORA_UI_STYLES, VELMORA_UI_FONT};
  const auto paths = catalogues();
  expected.insert(expected.end(), paths.begin(), paths.end());
  EXPECT_EQ(embedded_asset_paths(), expected);
}

TEST(EmbeddedAssets, AnyOtherPathIsNotFound) {
  // Near misses too: other files of the dist folder, case, missing slash, traversal.
  for (const char* path : {"/index.htm", "index.html", "/INDEX.HTML", "/Vazirmatn-OFL.txt", "/assets/",
                           "/assets/../index.html", "", "/index.html/"}) {
    SCOPED_TRACE(path);
    // Paths are matched exactly: no missing slash is added, no case is folded and no ".." is
    // resolved.
    EXPECT_FALSE(find_asset(path).has_value());
  }
  EXPECT_EQ(asset_not_found_message("/x.js"), "asset not found: /x.js");
}

TEST(EmbeddedAssets, ContentTypeFollowsTheExtensionOnly) {
  EXPECT_EQ(content_type_for("/a/b.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/x.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/x.css"), "text/css; charset=utf-8");
  // The last extension decides, so .js.map is not a script, and a name without a dot, such as
  // /html, has no extension. Whatever is not one of the three text types here falls back to
  // application/octet-stream, the font included.
  EXPECT_EQ(content_type_for("/x.js.map"), "application/octet-stream");
  EXPECT_EQ(content_type_for("/html"), "application/octet-stream");
  EXPECT_EQ(content_type_for("/font.woff2"), "application/octet-stream");
}

}  // namespace
}  // namespace velmora
