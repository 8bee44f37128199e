// Downloader tests against a loopback HTTP server that plays every kind of good and bad data server.
#include "files/download_manager.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view WORDS_TITLE = "واژه\u200cنامه پایه فارسی";
// Followed by the mirror's label, a colon and the text of the failed attempt, so the trailing
// space is part of the expected message.
constexpr std::string_view ALL_FAILED = "❌ همه میرور\u200cها شکست خوردند. آخرین خطا: ";

// Distinct bytes per file, so a mix-up between parallel downloads shows.
std::string body_for(std::string_view name, std::size_t size) {
  // The name is hashed into a 32-bit state that then drives a simple generator. Unsigned
  // arithmetic wraps, so a name gives the same bytes on each run, and a test can rebuild what the
  // server sent instead of storing it.
  std::string body(size, '\0');
  std::uint32_t x = 2166136261u;
  for (char c : name) x = (x ^ static_cast<unsigned char>(c)) * 16777619u;
  for (char& c : body) {
    x = x * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after very few steps.
    c = static_cast<char>(x >> 24);
  }
  return body;
}

// A file that cannot be opened reads as an empty string, so comparing it with a non-empty body
// fails the test instead of throwing.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

// substr stops at the end of the text, so a text shorter than the prefix compares unequal and
// gives false.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

constexpr std::size_t BODY_SIZE = 40000;  // more than two 16 KiB chunks
// 40000 / 1024 = 39.0625, shown with one decimal. It must change together with BODY_SIZE.
constexpr std::string_view BODY_SIZE_TEXT = "39.1 کیلوبایت";

// Gives each test its own temporary folder and its own server on its own port. The first part of a
// request path picks how the server behaves, so a test chooses good or bad behaviour just by the
// route it passes to mirror(). Handlers run on server threads while the test runs on its own,
// which is why the shared fields below are locked or atomic.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velmora-dl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;

    // Recorded before the answer goes out, so a finished download has always been counted.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.path);
      // Unhandled passes the request on to the routes below; this handler only records. A followed
      // redirect is recorded twice, once for each path.
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get(R"(/ok/jafr/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
      // The body depends on the requested file name, so a test that compares content also checks
      // that the right name was asked for.
      res.set_content(body_for(req.matches[1].str(), BODY_SIZE), "application/octet-stream");
    });
    server_.Get(R"(/moved/jafr/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
      // The target is a path without a host, so the client has to resolve it against the server it
      // has just asked.
      res.set_redirect("/ok/jafr/" + req.matches[1].str());
    });
    server_.Get(R"(/missing/jafr/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
    });
    server_.Get(R"(/broken/jafr/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    server_.Get(R"(/empty/jafr/.*)", [](const httplib::Request&, httplib::Response& res) {
      // Status 200 with no bytes: a client that looked at the status alone would take this for a
      // finished download.
      res.status = 200;
      res.set_content("", "application/octet-stream");
    });
    // Promises 100000 bytes, sends 20000 and hangs up.
    server_.Get(R"(/drop/jafr/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The provider is called again with the offset reached so far. At
                                 // offset 0 it writes 20000 bytes, at offset 20000 it returns
                                 // false, and the connection ends 80000 bytes short of the
                                 // announced length.
                                 if (offset >= 20000) return false;
                                 const std::string part(20000, 'x');
                                 sink.write(part.data(), part.size());
                                 return true;
                               });
    });
    // A captive portal: its login page, answered with 200.
    server_.Get(R"(/html/jafr/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<!doctype html><title>Login</title>", "text/html; charset=utf-8");
    });
    // The file in four parts with pauses, so two downloads of it overlap.
    server_.Get(R"(/slow/jafr/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
      // Captured by value below, because the provider runs after this handler has returned and its
      // locals are gone.
      const std::string body = body_for(req.matches[1].str(), BODY_SIZE);
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(50ms);
                                 // 40000 / 4 = 10000 bytes a call, each after a 50 ms pause, so a
                                 // transfer takes about 200 ms. The min keeps the last part inside
                                 // the body.
                                 const std::size_t part = std::min<std::size_t>(BODY_SIZE / 4, body.size() - offset);
                                 sink.write(body.data() + offset, part);
                                 return true;
                               });
    });
    // Sends a little, then goes quiet until the test ends.
    server_.Get(R"(/stall/jafr/.*)", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   const std::string part(1000, 'x');
                                   sink.write(part.data(), part.size());
                                   return true;
                                 }
                                 // The time limit ends the handler even if stopping_ is never set;
                                 // normally TearDown sets it and the loop leaves within about 10
                                 // ms.
                                 const auto until = std::chrono::steady_clock::now() + 10s;
                                 while (!stopping_ && std::chrono::steady_clock::now() < until) {
                                   std::this_thread::sleep_for(10ms);
                                 }
                                 return false;
                               });
    });
    // Binding happens here, before the listener thread starts, so the port is known to mirror()
    // and a failed bind shows up as a value that is not positive.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing to a server that is not running yet, so wait for it.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    // The wait above gives up after 5000 rounds of 1 ms, about five seconds or a little more; this
    // check tells a running server from a wait that ran out.
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    // Set before stop(), so a handler still waiting in the stall route can return. Otherwise
    // joining the listener would have to wait for that handler's ten seconds.
    stopping_ = true;
    server_.stop();
    // Not joinable when SetUp failed before the thread was started.
    if (listener_.joinable()) listener_.join();
    // The overload with an error code does not throw, so trouble while deleting the folder does
    // not fail a test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Builds a base address without a trailing slash. With route "ok" it ends in /ok/jafr, and
  // asking for words.txt then requests /ok/jafr/words.txt, which matches the first route.
  Mirror mirror(std::string_view route, std::string label = "Local") const {
    return {std::move(label), "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(route) + "/jafr"};
  }

  // Returns a copy made under the lock, so the caller can inspect it while server threads go on
  // adding to the original.
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Sorted because directory iteration has no fixed order. It lists one level only and includes
  // temporary files, so comparing the whole list also proves that no .partial file was left
  // behind.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  httplib::Server server_;
  int port_ = 0;
  std::thread listener_;
  // Written by the test thread and read by a server thread inside the stall route, hence atomic.
  std::atomic<bool> stopping_{false};
  // Guards requests_, which server threads append to and the test reads.
  std::mutex mutex_;
  // Request paths without host or port, in order of arrival.
  std::vector<std::string> requests_;
};

// The unit is chosen from the exact byte count before rounding. 1048575 is still below 1048576, so
// it stays in kilobytes, and 1023.999 rounds up to 1024.0 there. Kilobytes carry one decimal,
// megabytes two.
TEST(SizeTexts, BytesSwitchUnitsAtEachPowerOf1024) {
  const std::pair<std::uint64_t, std::string_view> cases[] = {
      {0, "0 بایت"},
      {1023, "1023 بایت"},
      {1024, "1.0 کیلوبایت"},
      {1536, "1.5 کیلوبایت"},
      {1048575, "1024.0 کیلوبایت"},
      {1048576, "1.00 مگابایت"},
      {52428800, "50.00 مگابایت"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(byte_size_text(bytes), text) << bytes;
}

TEST(SizeTexts, ApproximateKilobytes) {
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {700, "700 کیلوبایت"}, {1023, "1023 کیلوبایت"}, {1024, "1.0 مگابایت"},
      {4500, "4.4 مگابایت"}, {50000, "48.8 مگابایت"},
  };
  for (const auto& [kb, text] : cases) EXPECT_EQ(approx_size_text(kb), text) << kb;
}

// The slashes are dropped from the path and a single one is put between base and path, so both
// spellings give the same address.
TEST(MirrorAddress, DropsLeadingSlashesOfTheRemotePath) {
  const Mirror m{"M", "https://example.invalid/jafr"};
  EXPECT_EQ(mirror_address(m, "words.txt"), "https://example.invalid/jafr/words.txt");
  EXPECT_EQ(mirror_address(m, "//words.txt"), "https://example.invalid/jafr/words.txt");
}

TEST(BuiltInMirrors, OneMirrorWhoseBaseEndsInJafr) {
  const auto mirrors = data_mirrors();
  // A fatal check, because the lines below index the first element. The fetching tests pass their
  // own mirrors, so the built-in list is only looked at here and not contacted.
  ASSERT_EQ(mirrors.size(), 1u);
  EXPECT_EQ(mirrors[0].label, "Tirzal Download");
  EXPECT_TRUE(mirrors[0].base_url.ends_with("/jafr")) << mirrors[0].base_url;
}

TEST_F(DownloadTest, StatusOfAnEmptyFolderListsFourMissingRows) {
  const nlohmann::json records = dl_status(folder_);
  ASSERT_EQ(records.size(), 4u);
  // The order of the rows is part of the contract: other tests address a record by its index, such
  // as 1 for synonyms.
  const std::string keys[] = {"words", "synonyms", "antonyms", "conceptnet_fa"};
  const std::string approx[] = {"4.4 مگابایت", "700 کیلوبایت", "700 کیلوبایت", "48.8 مگابایت"};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& r = records[i];
    EXPECT_EQ(r["key"], keys[i]);
    EXPECT_EQ(r["exists"], false);
    EXPECT_EQ(r["size_bytes"], 0);
    EXPECT_EQ(r["size_human"], "0 بایت");
    EXPECT_EQ(r["approx_human"], approx[i]);
    // Only the word list is required, which is also the one file that dl_ensure_required fetches.
    EXPECT_EQ(r["required"], i == 0);
    EXPECT_EQ(r["data_dir"], folder_.string());
  }
  EXPECT_EQ(records[0]["title"], WORDS_TITLE);
  EXPECT_EQ(records[3]["path"], (folder_ / "conceptnet_fa.tsv").string());
  EXPECT_TRUE(requests().empty());
}

// exists speaks of presence alone, so a file of zero bytes counts as there. dl_fetch judges
// differently and downloads over an empty file.
TEST_F(DownloadTest, StatusReportsThePresentFilesSizes) {
  write_file(folder_ / "synonyms.json", std::string(2048, 'a'));
  write_file(folder_ / "words.txt", "");
  const nlohmann::json records = dl_status(folder_);
  EXPECT_EQ(records[0]["exists"], true);  // empty, but there
  EXPECT_EQ(records[0]["size_bytes"], 0);
  EXPECT_EQ(records[1]["exists"], true);
  EXPECT_EQ(records[1]["size_bytes"], 2048);
  EXPECT_EQ(records[1]["size_human"], "2.0 کیلوبایت");
  EXPECT_EQ(records[2]["exists"], false);
}

// A bundled sample still in place is said to be one; a downloaded (different) file, or the word list
// that is seeded whole, is not.
TEST_F(DownloadTest, StatusTellsTheBundledSamplesApart) {
  const fs::path seeds = folder_ / "seeds";
  fs::create_directories(seeds);
  for (const char* name : {"words.txt", "synonyms.json", "antonyms.json"})
    write_file(seeds / name, "{\"آب\":[\"ماء\"]}");
  for (const char* name : {"words.txt", "synonyms.json"}) write_file(folder_ / name, "{\"آب\":[\"ماء\"]}");
  write_file(folder_ / "antonyms.json", "{\"آب\":[\"آتش\"]}");
  const nlohmann::json records = dl_status(folder_, seeds);
  EXPECT_EQ(records[0]["sample"], false);  // the word list is seeded whole
  EXPECT_EQ(records[1]["sample"], true);
  EXPECT_EQ(records[2]["sample"], false);             // replaced by another file
  EXPECT_EQ(records[3]["sample"], false);             // not there
  EXPECT_EQ(dl_status(folder_)[1]["sample"], false);  // no seed folder to compare with
}

TEST_F(DownloadTest, FetchStreamsTheWholeBodyAndRenamesIt) {
  // A leftover from an interrupted run is truncated, not appended to.
  write_file(folder_ / "synonyms.json.partial", std::string(100000, 'z'));
  const Mirror m = mirror("ok");
  // The braces form a list of one mirror from a pointer and a count, so m has to stay alive during
  // the call.
  const Result<std::string> out = dl_fetch("synonyms", folder_, Diagnostics{}, {&m, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(), "✅ «مترادف\u200cها» از «Local» دانلود شد (" + std::string(BODY_SIZE_TEXT) + ")");
  EXPECT_EQ(read_file(folder_ / "synonyms.json"), body_for("synonyms.json", BODY_SIZE));
  // The temporary name is gone, so the body was moved to its final name and not copied.
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"synonyms.json"});
  EXPECT_EQ(requests(), std::vector<std::string>{"/ok/jafr/synonyms.json"});
}

TEST_F(DownloadTest, RedirectsAreFollowed) {
  const Mirror m = mirror("moved");
  const Result<std::string> out = dl_fetch("antonyms", folder_, Diagnostics{}, {&m, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  // Comparing the content shows that the body of the redirect's target was stored, not that of the
  // redirect answer.
  EXPECT_EQ(read_file(folder_ / "antonyms.json"), body_for("antonyms.json", BODY_SIZE));
}

TEST_F(DownloadTest, PresentFileIsNotFetchedAgainButAnEmptyOneIs) {
  write_file(folder_ / "words.txt", std::string(1023, 'w'));
  const Mirror m = mirror("ok");
  Result<std::string> out = dl_fetch("words", folder_, Diagnostics{}, {&m, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(), "✅ «" + std::string(WORDS_TITLE) + "» از قبل موجود است (1023 بایت)");
  // The file on disk settles the answer before any mirror is asked.
  EXPECT_TRUE(requests().empty());

  write_file(folder_ / "words.txt", "");
  out = dl_fetch("words", folder_, Diagnostics{}, {&m, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(),
            "✅ «" + std::string(WORDS_TITLE) + "» از «Local» دانلود شد (" + std::string(BODY_SIZE_TEXT) + ")");
  EXPECT_EQ(read_file(folder_ / "words.txt"), body_for("words.txt", BODY_SIZE));
}

// The bundled sample of a row is no reason to skip its download: the whole file replaces it, a failed
// download leaves it in place, and a file that differs from the sample is not fetched again.
TEST_F(DownloadTest, BundledSampleIsReplacedOnlyByACompleteDownload) {
  const fs::path seeds = folder_ / "seeds";
  fs::create_directories(seeds);
  const std::string sample = "{\"آب\":[\"ماء\"]}";
  write_file(seeds / "synonyms.json", sample);
  struct Case {
    std::string_view route;
    std::string_view in_folder;  // what synonyms.json holds before the call
    bool succeeds;
    std::string_view says;  // the answer starts with this
    std::string expected;   // synonyms.json after the call
  };
  const std::string other = "{\"آب\":[\"آبه\"]}";
  const Case cases[] = {
      {"ok", sample, true, "✅ «مترادف\u200cها» از «Local» دانلود شد", body_for("synonyms.json", BODY_SIZE)},
      {"drop", sample, false, ALL_FAILED, sample},
      {"missing", sample, false, ALL_FAILED, sample},
      {"ok", other, true, "✅ «مترادف\u200cها» از قبل موجود است", other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + (c.in_folder == sample ? " over the sample" : " over another file"));
    write_file(folder_ / "synonyms.json", c.in_folder);
    const Mirror m = mirror(c.route);
    const Result<std::string> out = dl_fetch("synonyms", folder_, Diagnostics{}, {&m, 1}, 2000ms, seeds);
    ASSERT_EQ(out.ok(), c.succeeds) << (out.ok() ? out.value() : out.error());
    EXPECT_TRUE(starts_with(out.ok() ? out.value() : out.error(), c.says));
    EXPECT_EQ(read_file(folder_ / "synonyms.json"), c.expected);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"seeds", "synonyms.json"}));
  }
  // Once replaced, the status no longer calls it a sample.
  write_file(folder_ / "synonyms.json", sample);
  const Mirror m = mirror("ok");
  EXPECT_EQ(dl_status(folder_, seeds)[1]["sample"], true);
  ASSERT_TRUE(dl_fetch("synonyms", folder_, Diagnostics{}, {&m, 1}, 2000ms, seeds).ok());
  EXPECT_EQ(dl_status(folder_, seeds)[1]["sample"], false);

  // The word list is seeded whole: its seeded copy is the file, not a sample.
  write_file(seeds / "words.txt", "آب\n");
  write_file(folder_ / "words.txt", "آب\n");
  const Result<std::string> words = dl_fetch("words", folder_, Diagnostics{}, {&m, 1}, 2000ms, seeds);
  ASSERT_TRUE(words.ok()) << words.error();
  EXPECT_EQ(words.value(), "✅ «" + std::string(WORDS_TITLE) + "» از قبل موجود است (5 بایت)");
  EXPECT_EQ(requests().size(), 4u);  // neither the differing file nor the word list was asked for
}

TEST_F(DownloadTest, UnknownKeysFailWithoutTouchingTheNetwork) {
  const Mirror m = mirror("ok");
  // Wrong case, a shortened key, an empty key, a trailing space and a file name in place of its
  // key: only an exact match counts. The message repeats the key unchanged, so the empty one
  // leaves it ending after the colon and space.
  for (std::string_view key : {"Words", "conceptnet", "", "words ", "words.txt"}) {
    const Result<std::string> out = dl_fetch(key, folder_, Diagnostics{}, {&m, 1});
    EXPECT_FALSE(out.ok()) << key;
    EXPECT_EQ(out.error(), "فایل ناشناخته: " + std::string(key));
  }
  EXPECT_TRUE(requests().empty());
}

// Every bad answer fails with the mirror's label and the attempt's text, leaves an existing
// (empty) destination as it was and removes the temporary file, even a stale one.
TEST_F(DownloadTest, BadServersFailAndLeaveTheFolderAsItWas) {
  struct Case {
    std::string_view route;
    std::string_view attempt_text;  // exact, or empty when the client words it
    std::string_view client_hint;
  };
  const Case cases[] = {
      {"missing", "HTTP 404 Not Found", ""},
      {"broken", "HTTP 500 Internal Server Error", ""},
      {"empty", "فایل خالی دریافت شد", ""},
      {"html", "سرور به جای فایل داده یک صفحه HTML فرستاد", ""},
      {"drop", "دریافت ناقص ماند: 20000 بایت از 100000 بایت", ""},
      {"stall", "", "timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route));
    write_file(folder_ / "words.txt", "");
    write_file(folder_ / "words.txt.partial", "stale");
    const Mirror m = mirror(c.route);
    const auto started = std::chrono::steady_clock::now();
    // The stall route stays quiet for up to ten seconds, so the 300 ms limit has to end that
    // attempt. The five-second bound on the next line leaves room for slow machines yet stays
    // below the server's own limit.
    const Result<std::string> out = dl_fetch("words", folder_, Diagnostics{}, {&m, 1}, 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_FALSE(out.ok());
    const std::string prefix = std::string(ALL_FAILED) + "Local: ";
    ASSERT_TRUE(starts_with(out.error(), prefix)) << out.error();
    const std::string attempt = out.error().substr(prefix.size());
    // An empty attempt_text marks the case whose wording comes from the HTTP client; there only a
    // fragment is looked for.
    if (!c.attempt_text.empty()) {
      EXPECT_EQ(attempt, c.attempt_text);
    } else {
      EXPECT_NE(attempt.find(c.client_hint), std::string::npos) << attempt;
    }
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"words.txt"});
    EXPECT_EQ(fs::file_size(folder_ / "words.txt"), 0u);
  }
}

// A loopback port that was free a moment ago: connecting is refused at once.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which lets the system pick a free one; getsockname then reads back which
  // it was. The socket never listens and is closed before returning.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // Stays 0 when a socket call fails, and the caller asserts that the port is positive.
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

TEST_F(DownloadTest, UnreachableMirrorGivesTheClientsError) {
  const int port = closed_port();
  ASSERT_GT(port, 0);
  const Mirror m{"Gone", "http://127.0.0.1:" + std::to_string(port) + "/jafr"};
  const Result<std::string> out = dl_fetch("antonyms", folder_, Diagnostics{}, {&m, 1}, 2000ms);
  ASSERT_FALSE(out.ok());
  const std::string prefix = std::string(ALL_FAILED) + "Gone: ";
  ASSERT_TRUE(starts_with(out.error(), prefix)) << out.error();
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(out.error().find("onnect"), std::string::npos) << out.error();
  EXPECT_TRUE(folder_entries().empty());
}

TEST_F(DownloadTest, MirrorsAreTriedInOrderUntilOneSucceeds) {
  const Mirror mirrors[] = {mirror("missing", "First"), mirror("broken", "Second"), mirror("ok", "Third"),
                            mirror("ok", "Fourth")};
  std::string log;
  const Result<std::string> out =
      dl_fetch("conceptnet_fa", folder_, Diagnostics([&](std::string_view line) { (log += line) += '\n'; }), mirrors);
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(), "✅ «ConceptNet فارسی» از «Third» دانلود شد (" + std::string(BODY_SIZE_TEXT) + ")");
  const std::string base = "http://127.0.0.1:" + std::to_string(port_);
  EXPECT_EQ(log, "[dl] try First -> " + base + "/missing/jafr/conceptnet_fa.tsv\n" +
                     "[dl] fail First: HTTP 404 Not Found\n" + "[dl] try Second -> " + base +
                     "/broken/jafr/conceptnet_fa.tsv\n" + "[dl] fail Second: HTTP 500 Internal Server Error\n" +
                     "[dl] try Third -> " + base + "/ok/jafr/conceptnet_fa.tsv\n");
  EXPECT_EQ(requests().size(), 3u);
}

TEST_F(DownloadTest, WhenAllMirrorsFailTheLastErrorIsReported) {
  const Mirror mirrors[] = {mirror("broken", "First"), mirror("missing", "Second")};
  const Result<std::string> out = dl_fetch("synonyms", folder_, Diagnostics{}, mirrors);
  ASSERT_FALSE(out.ok());
  // Only the last mirror's label and error appear; the first one's HTTP 500 is not in the answer.
  EXPECT_EQ(out.error(), std::string(ALL_FAILED) + "Second: HTTP 404 Not Found");
}

TEST_F(DownloadTest, EnsureRequiredFetchesOnlyTheWordList) {
  const Mirror ok = mirror("ok");
  Result<std::string> out = dl_ensure_required(folder_, Diagnostics{}, {&ok, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  // Unlike the answer of dl_fetch, this one ends in a newline.
  EXPECT_EQ(out.value(),
            "✅ «" + std::string(WORDS_TITLE) + "» از «Local» دانلود شد (" + std::string(BODY_SIZE_TEXT) + ")\n");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"words.txt"});

  out = dl_ensure_required(folder_, Diagnostics{}, {&ok, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(out.value(),
            "✅ «" + std::string(WORDS_TITLE) + "» از قبل موجود است (" + std::string(BODY_SIZE_TEXT) + ")\n");
}

TEST_F(DownloadTest, EnsureRequiredNamesTheFileThatFailed) {
  const Mirror missing = mirror("missing");
  const Result<std::string> out = dl_ensure_required(folder_, Diagnostics{}, {&missing, 1});
  ASSERT_FALSE(out.ok());
  // The error of dl_fetch is kept whole behind the title of the required file, so the mirror's
  // label and the HTTP status still reach the caller.
  EXPECT_EQ(out.error(), "فایل اجباری «" + std::string(WORDS_TITLE) + "» دانلود نشد: " + std::string(ALL_FAILED) +
                             "Local: HTTP 404 Not Found");
}

TEST_F(DownloadTest, UnwritableFolderFailsWithTheSystemsError) {
  const Mirror m = mirror("ok");
  // Missing parent folders are not created, so opening the temporary file fails with ENOENT. The
  // local error is still reported under the mirror's label, like a network one.
  const Result<std::string> out = dl_fetch("words", folder_ / "no" / "such" / "folder", Diagnostics{}, {&m, 1});
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error(), std::string(ALL_FAILED) + "Local: " + std::generic_category().message(ENOENT));
}

// Two calls for one file at once (two tabs, or dl_fetch beside dl_ensure_required): one downloads, the
// other waits and finds it there; the file is whole and fetched once.
TEST_F(DownloadTest, SameFileAtOnceIsFetchedOnceAndReportedPlainly) {
  const Mirror m = mirror("slow");
  Result<std::string> fetched = failure(ErrorCode::internal, "not run");
  Result<std::string> ensured = failure(ErrorCode::internal, "not run");
  {
    std::jthread first([&] { fetched = dl_fetch("words", folder_, Diagnostics{}, {&m, 1}); });
    std::jthread second([&] { ensured = dl_ensure_required(folder_, Diagnostics{}, {&m, 1}); });
  }
  ASSERT_TRUE(fetched.ok()) << fetched.error();
  ASSERT_TRUE(ensured.ok()) << ensured.error();
  const std::string downloaded =
      "✅ «" + std::string(WORDS_TITLE) + "» از «Local» دانلود شد (" + std::string(BODY_SIZE_TEXT) + ")";
  const std::string present =
      "✅ «" + std::string(WORDS_TITLE) + "» از قبل موجود است (" + std::string(BODY_SIZE_TEXT) + ")";
  const std::vector<std::string> answers{fetched.value(), ensured.value()};
  EXPECT_TRUE((answers == std::vector<std::string>{downloaded, present + "\n"}) ||
              (answers == std::vector<std::string>{present, downloaded + "\n"}))
      << answers[0] << " | " << answers[1];
  EXPECT_EQ(read_file(folder_ / "words.txt"), body_for("words.txt", BODY_SIZE));
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"words.txt"});
  EXPECT_EQ(requests().size(), 1u);
}

// A link planted as the temporary file is replaced, never written through.
TEST_F(DownloadTest, PlantedLinkAtThePartialNameIsNotFollowed) {
  write_file(folder_ / "victim", "keep");
  fs::create_symlink(folder_ / "victim", folder_ / "antonyms.json.partial");
  const Mirror m = mirror("ok");
  const Result<std::string> out = dl_fetch("antonyms", folder_, Diagnostics{}, {&m, 1});
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(read_file(folder_ / "victim"), "keep");
  EXPECT_EQ(read_file(folder_ / "antonyms.json"), body_for("antonyms.json", BODY_SIZE));
  // The link is gone as well, and antonyms.json took its place under the final name.
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"antonyms.json", "victim"}));
}

TEST_F(DownloadTest, ParallelDownloadsOfDifferentFilesDoNotMix) {
  const Mirror m = mirror("ok");
  // One slot for each file, sized before the threads start, so the workers write to separate
  // elements and the vector never moves them.
  std::vector<Result<std::string>> outcomes(DATA_FILES.size(), failure(ErrorCode::internal, "not run"));
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < DATA_FILES.size(); ++i) {
      // i is captured by value because the loop changes it while the threads run. The vector of
      // threads ends with the inner block and joins them before the outcomes are read.
      workers.emplace_back([&, i] { outcomes[i] = dl_fetch(DATA_FILES[i].key, folder_, Diagnostics{}, {&m, 1}); });
    }
  }
  for (std::size_t i = 0; i < DATA_FILES.size(); ++i) {
    const std::string name(DATA_FILES[i].local_name);
    EXPECT_TRUE(outcomes[i].ok()) << outcomes[i].error();
    EXPECT_EQ(read_file(folder_ / name), body_for(name, BODY_SIZE)) << name;
  }
  // Holds only if no worker left a temporary file behind.
  EXPECT_EQ(folder_entries().size(), DATA_FILES.size());
}

}  // namespace
}  // namespace velmora
