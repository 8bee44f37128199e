// Browser mode under hostile and unlucky callers: raw requests a client library would tidy up,
// uploads without the token, dripping and idle connections, deep JSON, a port already taken.
#include "shell/serve.hpp"

#include "running_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/untrusted_json.hpp"
#include "reports/calc_jafr.hpp"
#include "shell/command_runner.hpp"
#include "shell/log_sink.hpp"

namespace velmora {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A loopback connection that sends exactly the bytes given.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }

  // False once the server has closed its side (the kernel then refuses further bytes).
  bool send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  // Whatever the server answers within `wait`: its headers, and its body when it gives a length.
  std::string answer(std::chrono::milliseconds wait = 5000ms) {
    std::string got;
    std::size_t need = std::string::npos;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (got.size() < need) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd ready{fd_, POLLIN, 0};
      if (left <= 0ms || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
      const std::size_t end = got.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos) {
        const std::size_t length = got.find("Content-Length: ");
        need = length < end ? end + 4 + std::stoul(got.substr(length + 16)) : end + 4;
      }
    }
    return got;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

class ServeFaultTest : public RunningServerTest {
 protected:
  // A complete request sent raw, and the server's answer.
  std::string exchange(const std::string& request) {
    RawConnection connection(server.port());
    EXPECT_TRUE(connection.connected());
    connection.send_all(request);
    return connection.answer();
  }

  httplib::Result invoke(const std::string& command, const std::string& body, const char* type = "application/json") {
    httplib::Client client("127.0.0.1", server.port());
    return client.Post(("/invoke/" + command).c_str(), {{"X-Velmora-Token", TEST_TOKEN}}, body, type);
  }
};

TEST_F(ServeFaultTest, MalformedOrAmbiguousHeadersAreRefused) {
  const std::string body = R"({"input":"محمد"})";
  const std::string tail = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  const std::string token = std::string("X-Velmora-Token: ") + TEST_TOKEN + "\r\n";
  struct Case {
    const char* why;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"one host, the token", "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\n" + token + tail, "200"},
      {"two hosts, both ours",
       "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nHost: " + host() + "\r\n" + token + tail, "400"},
      {"two hosts, one foreign",
       "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nHost: evil.example\r\n" + token + tail, "400"},
      {"two hosts for a file", "GET /index.html HTTP/1.1\r\nHost: " + host() + "\r\nHost: " + host() + "\r\n\r\n",
       "400"},
      {"empty origin", "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nOrigin:\r\n" + token + tail, "403"},
      {"empty origin for a file", "GET /index.html HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: \r\n\r\n", "403"},
      {"two origins",
       "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: http://" + host() + "\r\nOrigin: http://" +
           host() + "\r\n" + token + tail,
       "400"},
      {"no host at all", "GET /index.html HTTP/1.0\r\n\r\n", "403"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string answer = exchange(c.request);
    EXPECT_EQ(status_line(answer).substr(0, 12), std::string("HTTP/1.1 ") + c.status) << status_line(answer);
  }
}

TEST_F(ServeFaultTest, EveryAnswerForbidsSniffingAndFraming) {
  httplib::Client client("127.0.0.1", server.port());
  auto page = client.Get("/");
  auto missing = client.Get("/nothing.js");
  auto refused = client.Get("/", {{"Origin", "https://evil.example"}});
  auto answer = invoke("calc_jafr", R"({"input":"محمد"})");
  for (const auto* res : {&page, &missing, &refused, &answer}) {
    ASSERT_TRUE(*res);
    SCOPED_TRACE((*res)->status);
    EXPECT_EQ((*res)->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ((*res)->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_EQ((*res)->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");
  }
  EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
}

TEST_F(ServeFaultTest, AnyContentTypeIsAcceptedUpToTheCap) {
  const std::string input(64 * 1024, ' ');  // well past the 8 KB a form-encoded body used to be allowed
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain", "multipart/form-data; boundary=x"}) {
    SCOPED_TRACE(type);
    auto res = invoke("calc_jafr", json{{"input", input}}.dump(), type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body), (json{{"ok", true}, {"value", calc_jafr(input)}}));
  }
}

TEST_F(ServeFaultTest, OversizedBodiesAre413WithAReadableText) {
  // A declared length over the cap is answered from the headers, before any of the body is sent.
  const std::string declared =
      exchange("POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nX-Velmora-Token: " + TEST_TOKEN +
               "\r\nContent-Length: " + std::to_string(17u << 20) + "\r\n\r\n");
  EXPECT_EQ(status_line(declared), "HTTP/1.1 413 Content Too Large");

  const std::string big(17u << 20, ' ');

  // Chunked: no length to judge by, so the cap applies while it streams.
  httplib::Client client("127.0.0.1", server.port());
  std::size_t offset = 0;
  auto chunked = client.Post(
      "/invoke/calc_jafr", {{"X-Velmora-Token", TEST_TOKEN}},
      [&](std::size_t, httplib::DataSink& sink) {
        const std::size_t piece = 1u << 20;
        if (offset < big.size()) {
          sink.write(big.data() + offset, piece);
          offset += piece;
        } else {
          sink.done();
        }
        return true;
      },
      "application/json");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);
  EXPECT_NE(json::parse(chunked->body)["error"].get<std::string>().find("16"), std::string::npos);
}

// A row that declares a longer text (a book searched for a chronogram) takes a body that long, and only that.
TEST_F(ServeFaultTest, ARowsOwnTextBoundWidensItsBody) {
  const std::string declared =
      exchange("POST /invoke/chronogram_find HTTP/1.1\r\nHost: " + host() + "\r\nX-Velmora-Token: " + TEST_TOKEN +
               "\r\nContent-Length: " + std::to_string(100u << 20) + "\r\n\r\n");
  EXPECT_EQ(status_line(declared), "HTTP/1.1 413 Content Too Large");

  std::string book;
  while (book.size() < (17u << 20)) book += "باد باد باد\tبجو تاریخش از خاک مصلی\n";
  // A sanitized build searches 17 MB for longer than the client's usual 5 s wait.
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(120s);
  auto found = client.Post("/invoke/chronogram_find", {{"X-Velmora-Token", TEST_TOKEN}},
                           json{{"text", book}, {"year", "791"}, {"maxWords", 2}}.dump(), "application/json");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->status, 200);
  EXPECT_EQ(json::parse(found->body)["value"]["hits"][0]["text"], "خاک مصلی");
}

TEST_F(ServeFaultTest, UploadsAreAnsweredFromTheHeadersBeforeTheirBodyIsRead) {
  struct Case {
    const char* why;
    std::string head;
    const char* status;
  };
  const Case cases[] = {
      {"a call without the token", "POST /invoke/load_dictionary_v2 HTTP/1.1\r\nHost: " + host(),
       "HTTP/1.1 403 Forbidden"},
      {"a file request with a body", "GET /index.html HTTP/1.1\r\nHost: " + host(), "HTTP/1.1 200 OK"},
  };
  const std::string chunk = "100000\r\n" + std::string(1u << 20, '[') + "\r\n";  // 1 MiB each
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::size_t resident_before = resident_bytes();
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(connection.send_all(c.head + "\r\nTransfer-Encoding: chunked\r\n\r\n"));
    connection.send_all(chunk);
    // The answer is already there while the upload is still going.
    EXPECT_EQ(status_line(connection.answer()), c.status);
    // The server then stops reading: the stream is cut off long before the 1 GiB it claims to be.
    std::size_t sent = 1;
    while (sent < 1024 && connection.send_all(chunk)) ++sent;
    EXPECT_LT(sent, 64u) << "MiB accepted after the answer";
    EXPECT_LT(resident_bytes(), resident_before + (32u << 20));
  }
}

TEST_F(ServeFaultTest, FilesAndCallsKeepTheConnectionAlive) {
  RawConnection connection(server.port());
  const std::string body = R"({"input":"محمد"})";
  const std::string requests[] = {
      "GET /index.html HTTP/1.1\r\nHost: " + host() + "\r\n\r\n",
      "POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nX-Velmora-Token: " + TEST_TOKEN +
          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request.substr(0, request.find(' ')));
    ASSERT_TRUE(connection.send_all(request));
    const std::string answer = connection.answer();
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK");
    EXPECT_EQ(answer.find("Connection: close"), std::string::npos) << answer;
  }
}

TEST_F(ServeFaultTest, DrippingAndIdleConnectionsDoNotStallTheUser) {
  std::vector<std::unique_ptr<RawConnection>> drippers;
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 64; ++i) {
    drippers.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(drippers.back()->send_all("POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\n"));
    idle.push_back(std::make_unique<RawConnection>(server.port()));
  }
  std::atomic<bool> dripping = true;
  std::thread drip([&] {
    for (int line = 0; dripping; ++line) {
      for (auto& connection : drippers) connection->send_all("X-Drip-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(200ms);
    }
  });
  std::this_thread::sleep_for(500ms);  // let every one of them be accepted and start its request
  const auto start = std::chrono::steady_clock::now();
  auto res = invoke("calc_jafr", R"({"input":"محمد"})");
  const auto took = std::chrono::steady_clock::now() - start;
  dripping = false;
  drip.join();
  ASSERT_TRUE(res);
  EXPECT_EQ(json::parse(res->body), (json{{"ok", true}, {"value", calc_jafr("محمد")}}));
  // Generous for a loaded test machine; the benchmark measures the real figure.
  EXPECT_LT(took, 5s);
}

TEST_F(ServeFaultTest, DeepJsonIsRejectedAndTheServerGoesOn) {
  const std::string deep(200000, '[');
  const std::string inside = R"({"input":"1","x":)" + std::string(300000, '[') + std::string(300000, ']') + "}";
  const std::pair<const char*, std::string> cases[] = {
      {"load_dictionary_v2", deep}, {"dl_fetch", deep}, {"calc_jafr", inside}};
  for (const auto& [command, body] : cases) {
    SCOPED_TRACE(command);
    auto res = invoke(command, body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body),
              (json{{"ok", false}, {"code", "too_deep"}, {"error", parse_untrusted_json(deep).error()}}));
  }
  auto after = invoke("calc_jafr", R"({"input":"محمد"})");
  ASSERT_TRUE(after);
  EXPECT_EQ(json::parse(after->body)["ok"], true);
}

TEST_F(ServeFaultTest, TextArgumentsAreBoundedInPersian) {
  auto res = invoke("calc_jafr", json{{"input", std::string(DEFAULT_TEXT_BOUND + 1, ' ')}}.dump());
  ASSERT_TRUE(res);
  const json answer = json::parse(res->body);
  EXPECT_EQ(answer["ok"], false);
  EXPECT_EQ(answer["error"], "متن «input» بلندتر از 1 مگابایت است و پذیرفته نمی\u200cشود.");
}

TEST_F(ServeFaultTest, ASecondServerOnTheSamePortRefusesToStart) {
  AppContext other_context;
  ServeServer second(other_context, TEST_TOKEN);
  const Status bound = second.bind(server.port());
  ASSERT_FALSE(bound);
  EXPECT_NE(bound.error().find(std::to_string(server.port())), std::string::npos) << bound.error();

  // The program says so and exits non-zero instead of serving beside the first one.
  const std::string command = std::string(VELMORA_BINARY) + " serve --port " + std::to_string(server.port()) + " 2>&1";
  FILE* output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string printed;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, output) != nullptr) printed += buffer;
  const int status = pclose(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(printed, "velmora serve: " + bound.error() + "\n");
  // The first server still answers as before.
  httplib::Client client("127.0.0.1", server.port());
  auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

// Connections that only ever deliver part of a request: a short deadline here so the test takes seconds.
class SlowRequestTest : public RunningServerTest {
 protected:
  static constexpr auto kHeaderTime = 1000ms;

  SlowRequestTest() : RunningServerTest(ServeLimits{kHeaderTime, 64 * 1024, 128}) {}
};

// 300 sockets that each send part of their headers and then a byte now and then (never idle long
// enough for the idle timeout) would hold every slot: the user's call must still get through, and
// each dripping socket is cut off once its time is up.
TEST_F(SlowRequestTest, ThreeHundredDrippingConnectionsLeaveRoomForAUser) {
  std::vector<std::unique_ptr<RawConnection>> drippers;
  for (int i = 0; i < 300; ++i) {
    drippers.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(drippers.back()->connected());
    drippers.back()->send_all("POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nX-Drip: ");
  }
  std::atomic<bool> dripping = true;
  std::thread drip([&] {
    while (dripping) {
      for (auto& connection : drippers) connection->send_all("x");
      std::this_thread::sleep_for(300ms);
    }
  });
  std::this_thread::sleep_for(300ms);
  httplib::Client client("127.0.0.1", server.port());
  client.set_connection_timeout(10s);
  client.set_read_timeout(10s);
  auto res =
      client.Post("/invoke/calc_jafr", {{"X-Velmora-Token", TEST_TOKEN}}, R"({"input":"محمد"})", "application/json");
  // Past the header time every dripping socket has been closed by the server.
  std::this_thread::sleep_for(kHeaderTime + 1500ms);
  dripping = false;
  drip.join();
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(json::parse(res->body)["value"], calc_jafr("محمد"));
  std::size_t still_open = 0;
  for (auto& connection : drippers) still_open += connection->send_all("x") && connection->answer(50ms).empty();
  EXPECT_EQ(still_open, 0u);
}

// A body that arrives slower than the minimum rate ends the connection once its grace time is over.
TEST_F(SlowRequestTest, ABodyThatTricklesIsCutOff) {
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.send_all("POST /invoke/calc_jafr HTTP/1.1\r\nHost: " + host() + "\r\nX-Velmora-Token: " +
                                  TEST_TOKEN + "\r\nContent-Length: 100000\r\n\r\n{\"input\":\""));
  const auto start = std::chrono::steady_clock::now();
  bool open = true;
  while (open && std::chrono::steady_clock::now() - start < kHeaderTime + 5s) {
    std::this_thread::sleep_for(200ms);
    open = connection.send_all("1");
  }
  EXPECT_FALSE(open) << "still reading a body of one byte every 200 ms";
}

// Each call writes diagnostic lines; a server whose standard error is a pipe nobody reads must go on
// answering (it used to block on the full pipe after about 1,100 calls).
TEST(ServeLogging, UnreadErrorOutputNeverStopsServing) {
  const fs::path data = fs::temp_directory_path() / ("velmora-unread-stderr-" + std::to_string(::getpid()));
  fs::create_directories(data);
  int out_pipe[2], err_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  ASSERT_EQ(pipe(err_pipe), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    execl(VELMORA_BINARY, VELMORA_BINARY, "serve", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);  // the read end stays open and is never read
  std::string address;
  char c;
  while (read(out_pipe[0], &c, 1) == 1 && c != '\n') address += c;
  const auto port_start = address.find(':', 7) + 1;
  const int port = std::stoi(address.substr(port_start));
  const std::string token = address.substr(address.find("#token=") + 7);

  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10s);
  const httplib::Headers headers = {{"X-Velmora-Token", token}};
  auto loaded = client.Post("/invoke/load_dictionary_v2", headers, "{}", "application/json");
  ASSERT_TRUE(loaded);
  ASSERT_EQ(json::parse(loaded->body)["ok"], true) << loaded->body;
  int answered = 0;
  for (int i = 0; i < 3000; ++i) {
    // Every search writes lines of its own (its target, its time), so nothing repeats.
    auto res = client.Post("/invoke/search_abjad", headers,
                           json{{"target", 1 + i}, {"maxLen", 0}, {"exclude", ""}, {"system", "kabir"}}.dump(),
                           "application/json");
    if (!res) break;
    answered += json::parse(res->body)["ok"] == true;
  }
  EXPECT_EQ(answered, 3000);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  close(out_pipe[0]);
  close(err_pipe[0]);
  fs::remove_all(data);
}

// The sink drops what a full pipe cannot take, repeats nothing, and says how much it dropped once the
// pipe is read again.
TEST(LogSink, AFullPipeDropsLinesInsteadOfBlocking) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const Diagnostics sink = nonblocking_diagnostics(fds[1]);
  auto logged = std::async(std::launch::async, [&] {
    for (int i = 0; i < 100000; ++i) {
      sink(fmt::format("[test] line {}", i));
      sink(fmt::format("[test] line {}", i));  // a repeat is written once
    }
  });
  ASSERT_EQ(logged.wait_for(60s), std::future_status::ready) << "logging blocked on the unread pipe";
  std::string text;
  char buffer[65536];
  while (text.find("lines dropped") == std::string::npos) {
    pollfd ready{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "nothing more came: "
                                         << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    text.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(text.rfind("[test] line 0\n[test] line 1\n", 0), 0u) << text.substr(0, 100);
  close(fds[0]);
}

// A long text is computed on a lane of its own: a short call made meanwhile is answered first.
TEST_F(ServeFaultTest, ALongTextDoesNotHoldUpShortCalls) {
  std::string text;
  while (text.size() < (256u << 10)) text += "بسم الله الرحمن الرحیم ";
  std::atomic<bool> heavy_done = false;
  std::thread heavy([&] {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120s);
    auto res = client.Post("/invoke/calc_abjad", {{"X-Velmora-Token", TEST_TOKEN}}, json{{"input", text}}.dump(),
                           "application/json");
    EXPECT_TRUE(res && json::parse(res->body)["ok"] == true);
    heavy_done = true;
  });
  std::this_thread::sleep_for(300ms);  // the long report is under way
  auto light = invoke("calc_jafr", R"({"input":"محمد"})");
  const bool light_first = !heavy_done;
  heavy.join();
  ASSERT_TRUE(light);
  EXPECT_EQ(json::parse(light->body)["value"], calc_jafr("محمد"));
  EXPECT_TRUE(light_first) << "the short call waited for the long report";
}

// Before the server takes a single connection, the kernel queues 200 callers arriving at once: a
// backlog of 5 left the rest retrying their SYN for a second or more.
TEST(ServeBacklog, TwoHundredSimultaneousCallersAreQueued) {
  AppContext context;
  ServeServer server(context, TEST_TOKEN);
  ASSERT_TRUE(server.bind(0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<pollfd> callers;
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    callers.push_back({fd, POLLOUT, 0});
  }
  // Writable means the handshake is done; a caller left out of the queue stays unwritable.
  const auto until = std::chrono::steady_clock::now() + 3s;
  int established = 0;
  for (pollfd& caller : callers) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    int error = -1;
    socklen_t size = sizeof error;
    if (poll(&caller, 1, std::max<int>(0, static_cast<int>(left.count()))) == 1 &&
        getsockopt(caller.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
      ++established;
    }
    close(caller.fd);
  }
  EXPECT_EQ(established, 200);
}

}  // namespace
}  // namespace velmora
