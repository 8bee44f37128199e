// Browser mode over real loopback sockets: files, invoke round trips, and the refusals that keep
// other pages and other addresses out.
#include "shell/serve.hpp"

#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "reports/calc_jafr.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "shell/embedded_assets.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;

// Reads a built UI file byte for byte. The path is appended straight to VELMORA_UI_DIST, so it
// must begin with a slash. A file that cannot be opened gives an empty string and no error of its
// own.
std::string read_dist(const std::string& path) {
  std::ifstream in(std::string(VELMORA_UI_DIST) + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each helper call opens its own client, so no connection is shared between requests. post sends
// just the headers it is given, which lets tests leave out or falsify the token; invoke goes
// through post with the right one.
class ServeTest : public RunningServerTest {
 protected:
  httplib::Result post(const std::string& command, const std::string& body, httplib::Headers headers) {
    httplib::Client client("127.0.0.1", server.port());
    return client.Post(("/invoke/" + command).c_str(), headers, body, "application/json");
  }
  httplib::Result invoke(const std::string& command, const json& args) {
    return post(command, args.dump(), {{"X-Velmora-Token", TEST_TOKEN}});
  }
};

TEST_F(ServeTest, AddressLineNamesLoopbackPortAndToken) {
  // The token stands after the #, in the fragment, which a browser keeps to itself and does not
  // send with the page request.
  EXPECT_EQ(server.address(), "http://127.0.0.1:" + std::to_string(server.port()) + "/#token=" + TEST_TOKEN);
  EXPECT_GT(server.port(), 0);
}

TEST_F(ServeTest, ServesTheEmbeddedFilesWithTheirTypes) {
  httplib::Client client("127.0.0.1", server.port());
  // Each pair is the requested path and the build file whose bytes must come back; "/" must give
  // the same bytes as /index.html.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {VELMORA_UI_SCRIPT, VELMORA_UI_SCRIPT},
      {VELMORA_UI_STYLES, VELMORA_UI_STYLES},
      {VELMORA_UI_FONT, VELMORA_UI_FONT},
  };
  for (const auto& [request, file] : cases) {
    SCOPED_TRACE(request);
    auto res = client.Get(request);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The expected bytes are read from the build folder at run time, so a program embedding
    // different UI files fails here.
    EXPECT_EQ(res->body, read_dist(file));
    EXPECT_EQ(res->get_header_value("Content-Type"), content_type_for(file));
  }
}

TEST_F(ServeTest, UnknownPathsAre404WithTheMessage) {
  httplib::Client client("127.0.0.1", server.port());
  // The last path is a real command, but a GET treats it as a file name like the others: commands
  // answer to POST.
  for (const char* path : {"/nothing.js", "/Vazirmatn-OFL.txt", "/assets/", "/invoke/calc_jafr"}) {
    SCOPED_TRACE(path);
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->body, std::string("asset not found: ") + path);
  }
}

TEST_F(ServeTest, InvokeRoundTripsAnswerOkWithTheValue) {
  // An empty text is a valid input, not a missing one. The expected value comes from calling
  // calc_jafr in this process, so the test checks the round trip and not the calculation.
  for (const char* input : {"محمد", "", "۱۲۳"}) {
    SCOPED_TRACE(input);
    auto res = invoke("calc_jafr", {{"input", input}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body), (json{{"ok", true}, {"value", calc_jafr(input)}}));
  }
  // A key the command does not know must be ignored, not rejected.
  auto res = invoke("tahlil_riyazi", {{"input", "علی"}, {"unrelated", 1}});
  ASSERT_TRUE(res);
  EXPECT_EQ(json::parse(res->body), (json{{"ok", true}, {"value", tahlil_riyazi("علی")}}));
}

TEST_F(ServeTest, RejectionsAnswer200WithTheErrorText) {
  struct Case {
    const char* command;
    std::string body;
    const char* error;
  };
  const Case cases[] = {
      {"calc_jafr2", R"({"input":"x"})", "Command calc_jafr2 not found"},
      {"calc_jafr", "{}", "command calc_jafr missing required key input"},
      {"calc_jafr", R"({"input":5})", nullptr},  // invalid args; the decoder's wording is free
      {"calc_jafr", "not json",
       "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
      {"calc_jafr", R"(["input"])",
       "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
      {"calc_jafr", "", "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto res = post(c.command, c.body, {{"X-Velmora-Token", TEST_TOKEN}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["ok"], false);
    if (c.error != nullptr) {
      EXPECT_EQ(answer["error"], c.error);
    } else {
      EXPECT_TRUE(answer["error"].get<std::string>().starts_with("invalid args `input` for command `calc_jafr`: "));
    }
  }
}

// A file the page holds goes as the body itself, after its other arguments: the same answer as the text
// sent inside the JSON, and a file in another encoding refused in the user's words.
TEST_F(ServeTest, ATextBodyAnswersAsTheSameTextInsideTheArguments) {
  const std::string poem = "چو در منزل گزید آن \"یار\" جانی\tبجو تاریخش از خاک مصلی\n";
  const json others = {{"year", "791"}, {"maxWords", 3}};
  const auto with_text = [&](const std::string& text) {
    return post("chronogram_find", others.dump() + "\n" + text,
                {{"X-Velmora-Token", TEST_TOKEN}, {"X-Velmora-Text", "text"}});
  };
  auto sent_raw = with_text(poem);
  json inside = others;
  inside["text"] = poem;
  auto sent_inside = invoke("chronogram_find", inside);
  ASSERT_TRUE(sent_raw);
  ASSERT_TRUE(sent_inside);
  EXPECT_EQ(json::parse(sent_raw->body)["ok"], true) << sent_raw->body;
  EXPECT_EQ(sent_raw->body, sent_inside->body);

  // An older file saved in Windows-1256 is read as its text; bytes that are no text are refused in Persian.
  auto windows_1256 = with_text("\xCE\xC7\xDF \xE3\xD5\xE1\xED");
  ASSERT_TRUE(windows_1256);
  EXPECT_EQ(json::parse(windows_1256->body).at("value").at("lines"), 1) << windows_1256->body;
  auto binary = with_text(std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  ASSERT_TRUE(binary);
  EXPECT_EQ(json::parse(binary->body).at("code"), "invalid_input") << binary->body;
}

// A text file added as the page sends it, its bytes after the other arguments: saved in UTF-16 with its mark,
// it is the text its UTF-8 copy is, searched with its references.
TEST_F(ServeTest, ATextAddedFromAFilesBytesIsSearchedAsItsText) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-serve-texts-" + std::to_string(getpid()));
  context.paths.app_data_dir = folder;
  const std::u16string couplet = u"غزل ۱\nچو منزل ساخت در آن خاک پاکی\tبجو تاریخش از خاک مصلی\n";
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : couplet) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  auto added = post("text_add", json{{"name", "دیوان"}}.dump() + "\n" + bytes,
                    {{"X-Velmora-Token", TEST_TOKEN}, {"X-Velmora-Text", "content"}});
  ASSERT_TRUE(added);
  EXPECT_EQ(json::parse(added->body).at("value").at("kind"), "poems") << added->body;
  auto found = invoke("text_search", {{"collection", "دیوان"}, {"value", 791}});
  ASSERT_TRUE(found);
  const json hit = json::parse(found->body).at("value").at("hits").at(0);
  EXPECT_EQ(hit.at("text"), "خاک مصلی");
  EXPECT_EQ(hit.at("ref"), "1:1");
  EXPECT_EQ(hit.at("at").at("hemistich"), 2);
  std::filesystem::remove_all(folder);
}

TEST_F(ServeTest, ForeignCallersAreRefusedWith403) {
  const std::string port = std::to_string(server.port());
  // A neighbouring port that is certain to differ from ours: 40000 gives 40001, and 65535 falls
  // back to 1 because 65536 is no port.
  const std::string other_port = std::to_string(server.port() == 65535 ? 1 : server.port() + 1);
  struct Case {
    const char* why;
    httplib::Headers headers;
  };
  // The first four rows vary the token alone. The other eight carry the right token, so their
  // refusal has to come from the Host or the Origin. An Origin must match in scheme, host and
  // port, and "null" is what browsers send for an opaque origin.
  const Case cases[] = {
      {"no token", {}},
      {"wrong token", {{"X-Velmora-Token", "0123456789abcdef0123456789abcdeF"}}},
      {"token prefix", {{"X-Velmora-Token", "0123456789abcdef"}}},
      {"empty token", {{"X-Velmora-Token", ""}}},
      {"foreign host", {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "evil.example:" + port}}},
      {"rebound name", {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "velmora.evil.example"}}},
      {"other port", {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "127.0.0.1:" + other_port}}},
      {"port missing", {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "127.0.0.1"}}},
      {"foreign origin", {{"X-Velmora-Token", TEST_TOKEN}, {"Origin", "https://evil.example"}}},
      {"opaque origin", {{"X-Velmora-Token", TEST_TOKEN}, {"Origin", "null"}}},
      {"origin other port", {{"X-Velmora-Token", TEST_TOKEN}, {"Origin", "http://127.0.0.1:" + other_port}}},
      {"origin other scheme", {{"X-Velmora-Token", TEST_TOKEN}, {"Origin", "https://127.0.0.1:" + port}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Where a row sets no Host, the client library fills in the address and port it connects to,
    // so only the row's own headers can cause the refusal.
    auto res = post("calc_jafr", R"({"input":"محمد"})", c.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    // A refusal must not look like a command's answer, which would hold an "ok" key.
    EXPECT_EQ(res->body.find("\"ok\""), std::string::npos);
  }
  // The files too are refused to a foreign Host or Origin (a rebound name must not read the page).
  httplib::Client client("127.0.0.1", server.port());
  auto page = client.Get("/index.html", {{"Host", "evil.example:" + port}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
  page = client.Get("/index.html", {{"Origin", "https://evil.example"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);
}

TEST_F(ServeTest, OwnAddressesAreAccepted) {
  const std::string port = std::to_string(server.port());
  // Both spellings of the loopback address are accepted, with the port. The first row has no
  // Origin at all, which is allowed; only one that is present has to match.
  const httplib::Headers accepted[] = {
      {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "localhost:" + port}},
      {{"X-Velmora-Token", TEST_TOKEN}, {"Origin", "http://127.0.0.1:" + port}},
      {{"X-Velmora-Token", TEST_TOKEN}, {"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}},
  };
  for (const auto& headers : accepted) {
    auto res = post("calc_jafr", R"({"input":"محمد"})", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body)["ok"], true);
  }
}

TEST_F(ServeTest, ListensOnlyOn127001) {
  // 127.0.0.2 is loopback as well, so a refusal there shows the socket is bound to the one address.
  httplib::Client client("127.0.0.2", server.port());
  client.set_connection_timeout(2);
  // The Host is a valid one, and any HTTP answer, even a 403, would make the result true. The test
  // therefore passes only when no answer comes back at all.
  auto res = client.Get("/index.html", {{"Host", host()}});
  EXPECT_FALSE(res);
}

TEST(ServeOptions, PortArgument) {
  using Args = std::vector<std::string_view>;
  // Without arguments the port is 0, the value with which bind lets the system choose a free one.
  EXPECT_EQ(parse_serve_port(Args{}), 0);
  EXPECT_EQ(parse_serve_port(Args{"--port", "8123"}), 8123);
  EXPECT_EQ(parse_serve_port(Args{"--port=0"}), 0);
  EXPECT_EQ(parse_serve_port(Args{"--port", "65535"}), 65535);
  // In turn: a missing value, one past the largest port, a negative number, trailing characters,
  // an empty value, an unknown option and a number without its option.
  for (const Args& bad : {Args{"--port"}, Args{"--port", "65536"}, Args{"--port", "-1"}, Args{"--port", "80x"},
                          Args{"--port", ""}, Args{"--host", "0.0.0.0"}, Args{"8080"}}) {
    // Refusal is an absent value, which stays distinct from the valid result 0.
    EXPECT_FALSE(parse_serve_port(bad).has_value());
  }
}

TEST(ServeOptions, TokensAreLongRandomHex) {
  const std::string a = make_token();
  const std::string b = make_token();
  // The match covers the whole string: 64 lowercase hex digits, which is 32 bytes. The program
  // test below expects the same form in the address line.
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{64}"))) << a;
  EXPECT_NE(a, b);
}

// The real program: the first line of standard output is the address, and it answers there.
TEST(ServeProgram, PrintsTheAddressFirstAndServesIt) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(VELMORA_BINARY, VELMORA_BINARY, "serve", "--port", "0", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it copied from the test process.
    _exit(127);
  }
  // Without this the parent would hold the pipe's write end open itself, and fgets would wait
  // forever if the child died before printing.
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char buffer[256] = {};
  // Returns at the newline while the child is still running, so the program has to flush its
  // address line before it starts waiting for callers.
  const bool got_line = std::fgets(buffer, sizeof buffer, lines) != nullptr;
  std::smatch match;
  const std::string line = buffer;
  // The match keeps iterators into line, so line has to be a named string that outlives it. Group
  // 1 is the port and group 2 the token, both used for the requests below.
  const bool well_formed =
      std::regex_match(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]{64})\n)"));
  if (got_line && well_formed) {
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    auto res = client.Post("/invoke/calc_jafr", {{"X-Velmora-Token", match[2].str()}}, R"({"input":"محمد"})",
                           "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body), (json{{"ok", true}, {"value", calc_jafr("محمد")}}));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::fclose(lines);
  // Checked after the child has been stopped and reaped, because a failed ASSERT leaves the test
  // at once.
  ASSERT_TRUE(got_line);
  EXPECT_TRUE(well_formed) << line;
}

// `--static DIR`: a folder's files (the web edition's site) with the types a browser needs, nothing outside it.
class StaticServeTest : public ServeTest {
 protected:
  // The files are written and the folder handed over before the base SetUp runs; TearDown goes the
  // other way and deletes the folder last. The process id in the name keeps test programs running
  // side by side out of each other's files.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("velmora-static-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data");
    for (const auto& [name, body] : FILES) std::ofstream(folder / name, std::ios::binary) << body;
    server.serve_folder(folder);
    ServeTest::SetUp();
  }
  void TearDown() override {
    ServeTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  static constexpr std::pair<const char*, const char*> FILES[] = {
      {"index.html", "<!doctype html>site"},
      {"velmora-core.wasm", "wasm bytes"},
      {"manifest.webmanifest", "{}"},
      {"data/words.txt.gz", "\x1f\x8b"},
  };
  std::filesystem::path folder;
};

TEST_F(StaticServeTest, ServesTheFolderWithItsTypes) {
  httplib::Client client("127.0.0.1", server.port());
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/", "<!doctype html>site", "text/html; charset=utf-8"},
      {"/velmora-core.wasm", "wasm bytes", "application/wasm"},
      {"/manifest.webmanifest", "{}", "application/manifest+json"},
      {"/data/words.txt.gz", "\x1f\x8b", "application/gzip"},
  };
  for (const auto& [path, body, type] : cases) {
    SCOPED_TRACE(path);
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, body);
    EXPECT_EQ(res->get_header_value("Content-Type"), type);
  }
}

TEST_F(StaticServeTest, NothingOutsideTheFolderNorTheEmbeddedFiles) {
  httplib::Client client("127.0.0.1", server.port());
  for (const char* path :
       {"/../etc/passwd", "/data/../../x", "/data/", "//etc/passwd", "/./index.html", VELMORA_UI_SCRIPT}) {
    SCOPED_TRACE(path);
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
  }
}

// A site built with compressed copies beside its files: each request gets the copy its Accept-Encoding takes,
// Brotli first, with the file's own type; a file without copies, or a request that takes none, gets the file.
class PrecompressedServeTest : public StaticServeTest {
 protected:
  void SetUp() override {
    StaticServeTest::SetUp();
    for (const auto& [name, body] : COPIES) std::ofstream(folder / name, std::ios::binary) << body;
  }
  static constexpr std::pair<const char*, const char*> COPIES[] = {
      {"index.html.br", "brotli page"},
      {"index.html.gz", "gzip page"},
      {"velmora-core.wasm.gz", "gzip wasm"},
  };
};

TEST_F(PrecompressedServeTest, EachRequestGetsTheCopyItAccepts) {
  httplib::Client client("127.0.0.1", server.port());
  client.set_decompress(false);
  const struct {
    const char* path;
    const char* accept;
    const char* body;
    const char* encoding;
    bool varies;
  } cases[] = {
      {"/", "gzip, deflate, br", "brotli page", "br", true},
      {"/index.html", "br", "brotli page", "br", true},
      {"/index.html", "gzip", "gzip page", "gzip", true},
      {"/index.html", "GZIP;q=0.5, identity", "gzip page", "gzip", true},
      {"/index.html", "br;q=0, gzip", "gzip page", "gzip", true},
      {"/index.html", "*", "brotli page", "br", true},
      {"/index.html", "*, br;q=0.0", "gzip page", "gzip", true},
      {"/index.html", "br;q=0, gzip;q=0", "<!doctype html>site", "", true},
      {"/index.html", "", "<!doctype html>site", "", true},
      {"/index.html", "deflate", "<!doctype html>site", "", true},
      {"/velmora-core.wasm", "br, gzip", "gzip wasm", "gzip", true},
      {"/velmora-core.wasm", "br", "wasm bytes", "", true},
      {"/manifest.webmanifest", "br, gzip", "{}", "", false},
      {"/data/words.txt.gz", "br, gzip", "\x1f\x8b", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with " + c.accept);
    httplib::Headers headers;
    if (*c.accept != '\0') headers.emplace("Accept-Encoding", c.accept);
    auto res = client.Get(c.path, headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
    EXPECT_EQ(res->get_header_value("Vary"), c.varies ? "Accept-Encoding" : "");
    EXPECT_EQ(res->get_header_value("Content-Type"),
              content_type_for(c.path == std::string("/") ? "/index.html" : c.path));
  }
}

// The copies are served only in place of their file, never by their own names' types nor outside the folder.
TEST_F(PrecompressedServeTest, NoCopyWithoutItsFile) {
  std::ofstream(folder / "orphan.js.br", std::ios::binary) << "no file beside it";
  httplib::Client client("127.0.0.1", server.port());
  client.set_decompress(false);
  auto res = client.Get("/orphan.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST(ServeOptions, StaticFolderArgument) {
  using Args = std::vector<std::string_view>;
  // An empty string means no folder was asked for, while nullopt means the option lacks its value.
  // The option is taken out wherever it stands: "--port 80 --static=/srv/site" gives "/srv/site"
  // and leaves "--port 80".
  const struct {
    Args args;
    std::optional<std::string> folder;
    Args rest;
  } cases[] = {
      {{}, "", {}},
      {{"--static", "build/web"}, "build/web", {}},
      {{"--port", "80", "--static=/srv/site"}, "/srv/site", {"--port", "80"}},
      {{"--static"}, std::nullopt, {"--static"}},
  };
  for (const auto& c : cases) {
    // take_static_folder changes the list it is given, so it works on a copy of the constant row.
    Args args = c.args;
    EXPECT_EQ(take_static_folder(args), c.folder);
    // Tests whether a value is present, not whether it is empty, so the row with "" has its
    // remaining arguments compared too.
    if (c.folder) {
      EXPECT_EQ(args, c.rest);
    }
  }
}

}  // namespace
}  // namespace velmora
