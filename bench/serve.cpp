// The browser-mode server under hostile callers: its memory while a tokenless 1 GiB chunked upload
// streams at it, a user's request latency while 64 connections drip and 64 idle, and the round trip of
// calls on one kept-alive connection. Drives the real `velmora serve` over loopback; prints a Markdown
// section for docs/benchmarks.md.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "bench_support.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::Server;
using velmora::bench::start_server;
using namespace std::chrono_literals;

// Ends the run through std::exit, so callers need no error path. The stack is not unwound, and
// since main prints the Markdown section only after the last measurement, a failed check leaves no
// partial section on stdout.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "CHECK FAILED: " << why << '\n';
  std::exit(1);
}

// Owns one blocking TCP socket to the loopback address. The destructor closes fd_, so an object
// must not be copied: both copies would close the same descriptor. The dripping and idle sets hold
// theirs through unique_ptr.
class Connection {
 public:
  explicit Connection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("connect");
    // The client side as a browser has it, so any delay measured is the server's.
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Connection() { close(fd_); }

  // Loops because send may accept only part of the bytes. It returns false once the peer has
  // closed or reset the stream, and sent_bytes_ then still includes the pieces accepted before
  // that, which tokenless_upload reports.
  bool send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      sent_bytes_ += static_cast<std::size_t>(sent);
    }
    return true;
  }
  // Everything the kernel took from us on this connection.
  std::size_t sent_bytes() const { return sent_bytes_; }

  // One whole response (headers and Content-Length body); empty if the server closed first.
  std::string response() {
    std::string got;
    // npos means the length is not known yet, so the loop keeps reading until the headers are
    // complete. With a 100-byte head and Content-Length: 20, need becomes 100 + 4 + 20 = 124.
    std::size_t need = std::string::npos;
    while (got.size() < need) {
      char buffer[65536];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      got.append(buffer, static_cast<std::size_t>(n));
      // Searched from the start of got, so a blank line split between two reads is still found.
      const auto end = got.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos) {
        std::smatch length;
        const std::string head = got.substr(0, end);
        if (!std::regex_search(head, length, std::regex("Content-Length: (\\d+)", std::regex::icase))) return got;
        need = end + 4 + std::stoul(length[1]);
      }
    }
    return got;
  }

 private:
  int fd_;
  std::size_t sent_bytes_ = 0;
};

// field must carry its colon, as in "VmRSS:"; stol then skips the blanks after it and stops before
// the unit. Gives -1 when the file cannot be opened or no line starts with field.
long status_kib(pid_t pid, const char* field) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stol(line.substr(std::string_view(field).size()));
  }
  return -1;
}

// Content-Length counts bytes, not letters: the four letters of the name take two bytes each in
// UTF-8, so the body is 10 + 8 + 2 = 20 bytes long.
std::string invoke_request(const Server& server) {
  const std::string body = R"({"input":"محمد"})";
  return fmt::format(
      "POST /invoke/calc_jafr HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nX-Velmora-Token: {}\r\n"
      "Content-Type: application/json\r\nContent-Length: {}\r\n\r\n{}",
      server.port, server.token, body.size(), body);
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Spread {
  double median, p99, max;
};
// Takes a copy because it sorts, and needs at least one value. For 2,000 times the median is
// v[1000] and p99 is v[1980]; for 50 they are v[25] and v[49], so there p99 equals the maximum.
Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

// An empty answer, which response() gives for a closed connection, fails here too, so callers need
// not test for it.
void check_answer(const std::string& answer) {
  if (!answer.starts_with("HTTP/1.1 200") || answer.find(R"({"ok":true)") == std::string::npos) {
    fail("answer wrong: " + answer.substr(0, 200));
  }
}

// Calls one after another on one kept-alive connection, as the page's fetches reuse theirs.
Spread kept_alive_round_trip(const Server& server, int calls) {
  Connection connection(server.port);
  const std::string request = invoke_request(server);
  std::vector<double> times;
  for (int i = 0; i < calls + 1; ++i) {
    const auto start = Clock::now();
    if (!connection.send_all(request)) fail("kept-alive send");
    const std::string answer = connection.response();
    const auto took = Clock::now() - start;
    check_answer(answer);
    if (i > 0) times.push_back(micros(took));  // the first call opens the connection's state
  }
  return spread(times);
}

// A user's calls, each on a new connection, while 64 sockets drip a header line every 2 s and 64 sit idle.
Spread latency_under_drip(const Server& server, int calls) {
  std::vector<std::unique_ptr<Connection>> drippers, idle;
  const std::string start_line = fmt::format("POST /invoke/calc_jafr HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n", server.port);
  for (int i = 0; i < 64; ++i) {
    drippers.push_back(std::make_unique<Connection>(server.port));
    // No blank line follows, so the request's headers stay unfinished and each drip only lengthens
    // them.
    drippers.back()->send_all(start_line);
    idle.push_back(std::make_unique<Connection>(server.port));
  }
  std::atomic<bool> dripping = true;
  std::thread drip([&] {
    for (int line = 0; dripping; ++line) {
      for (auto& c : drippers) c->send_all(fmt::format("X-Drip-{}: 1\r\n", line));
      // 20 × 100 ms makes the 2 s pause; sleeping in slices lets the thread notice the cleared
      // flag within about 100 ms, so join() does not wait out the pause.
      for (int i = 0; i < 20 && dripping; ++i) std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(500ms);
  std::vector<double> times;
  const std::string request = invoke_request(server);
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    Connection user(server.port);
    user.send_all(request);
    const std::string answer = user.response();
    times.push_back(micros(Clock::now() - start));
    check_answer(answer);
  }
  dripping = false;
  // Must come before the function returns: the thread uses drippers by reference, and destroying a
  // joinable std::thread calls std::terminate.
  drip.join();
  return spread(times);
}

// kib_taken counts what the local kernel accepted, which can exceed what the server read. peak_kib
// comes from VmHWM, the highest resident size since the server started, so it also covers the
// measurements run before the upload.
struct UploadOutcome {
  double kib_taken;
  double ms;
  long rss_before_kib, peak_kib;
  std::string status;
};

// A tokenless chunked upload that would be 1 GiB: how much the server takes before it stops reading.
UploadOutcome tokenless_upload(const Server& server) {
  UploadOutcome outcome{};
  outcome.rss_before_kib = status_kib(server.pid, "VmRSS:");
  Connection connection(server.port);
  const auto start = Clock::now();
  connection.send_all(fmt::format(
      "POST /invoke/load_dictionary_v2 HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nTransfer-Encoding: chunked\r\n\r\n",
      server.port));
  const std::string chunk = "10000\r\n" + std::string(1u << 16, '[') + "\r\n";  // 64 KiB pieces
  int pieces = 0;
  while (pieces < 16384 && connection.send_all(chunk)) ++pieces;
  if (pieces == 16384) fail("the whole 1 GiB was taken");
  outcome.ms = micros(Clock::now() - start) / 1000;
  outcome.kib_taken = static_cast<double>(connection.sent_bytes()) / 1024;
  const std::string answer = connection.response();
  outcome.status = answer.substr(0, answer.find("\r\n"));
  outcome.peak_kib = status_kib(server.pid, "VmHWM:");
  return outcome;
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  const Server server = start_server(VELMORA_BENCH_EXECUTABLE, false);
  const Spread kept = kept_alive_round_trip(server, 2000);
  const Spread drip = latency_under_drip(server, 50);
  const UploadOutcome upload = tokenless_upload(server);
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  std::cout << "## Browser-mode server under hostile callers\n\n"
               "`velmora_bench_serve` against the real `velmora serve` over loopback, with a raw keep-alive client "
               "(TCP_NODELAY on its side, as a browser has it); `calc_jafr` of محمد as the call.\n\n"
               "| case | figure | goal |\n|---|---|---|\n";
  std::cout << fmt::format(
      "| 2,000 calls one after another on one kept-alive connection | median {:.0f} µs, p99 {:.0f} µs, "
      "max {:.1f} ms | about 1 ms |\n",
      kept.median, kept.p99, kept.max / 1000);
  std::cout << fmt::format(
      "| 50 calls, each on a new connection, while 64 connections drip a header line every 2 s "
      "and 64 sit idle | median {:.0f} µs, p99 {:.1f} ms, max {:.1f} ms | under 1 s |\n",
      drip.median, drip.p99 / 1000, drip.max / 1000);
  std::cout << fmt::format(
      "| chunked upload meant to be 1 GiB, without the token | the socket buffers took {:.0f} KiB "
      "before the server closed the stream, {:.1f} ms after it began, with `{}`; its peak resident memory {:.1f} MiB "
      "({:.1f} MiB before) | flat memory |\n",
      upload.kib_taken, upload.ms, upload.status, upload.peak_kib / 1024.0, upload.rss_before_kib / 1024.0);
}
