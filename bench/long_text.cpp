// One long text (1 MiB of Persian words) as a user meets it: a fresh `velmora run --batch` process for
// calc_abjad and letter_breakdown (wall time, peak memory, answer size), and `velmora serve` answering
// a short call while the long report is being made. Prints a Markdown section for docs/benchmarks.md.
// Usage: velmora_bench_long_text [VELMORA] (another build's program gives its figures for comparison).
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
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
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "bench_support.hpp"
#include "reports/calc_abjad.hpp"

// Generates one reproducible text and puts it through two measurements in turn, printing each
// result to standard output as it is ready. The text is wrapped once as a JSON body, which is
// written into one request file per command for the batch runs and then posted to a server over a
// raw socket. In the server part two threads share an atomic flag: one waits for the long answer
// while the other keeps timing short calls until the flag is set. The data folder variable has to
// be set before the first child process starts, because children take their environment from this
// process.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using velmora::bench::Run;
using velmora::bench::run_batch;
using velmora::bench::Server;
using velmora::bench::start_server;
using namespace std::chrono_literals;

// std::exit does not unwind the stack, so locals of the callers are not destroyed; the status 1
// lets a calling script notice the failed check.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "CHECK FAILED: " << why << '\n';
  std::exit(1);
}

// Words of 2 to 7 letters drawn from the Persian alphabet by a fixed generator, to `bytes` (1 MiB).
std::string long_text(std::size_t bytes = std::size_t{1} << 20) {
  static const std::vector<std::string> letters = [] {
    std::vector<std::string> v;
    const std::string all = "ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
    for (std::size_t i = 0; i < all.size(); i += 2) v.push_back(all.substr(i, 2));
    return v;
  }();
  std::string text;
  std::uint32_t state = 12345;
  const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
  while (text.size() < bytes - 16) {
    const std::uint32_t length = 2 + next() % 6;
    for (std::uint32_t i = 0; i < length; ++i) text += letters[next() % letters.size()];
    text += ' ';
  }
  return text;
}

// Sorts by wall time and returns that whole run, so the memory and answer size belong to the same
// process as the time. With 3 runs it takes index 1; `runs` must be at least 1.
Run median_of(const char* velmora, const std::string& request_file, int runs) {
  std::vector<Run> all;
  for (int i = 0; i < runs; ++i) all.push_back(run_batch(velmora, request_file));
  std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

// One request on a fresh connection; the whole answer, or empty when the server closed first.
std::string call(const Server& server, const std::string& command, const std::string& body) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("connect");
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Content-Length counts bytes, not letters. "Connection: close" matters to the read loop below,
  // which ends only when the connection does.
  std::string request = fmt::format(
      "POST /invoke/{} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nX-Velmora-Token: {}\r\nConnection: close\r\n"
      "Content-Length: {}\r\n\r\n",
      command, server.port, server.token, body.size());
  request += body;
  for (std::string_view rest = request; !rest.empty();) {
    // MSG_NOSIGNAL turns a connection closed by the server into an error return instead of a
    // SIGPIPE that would end the benchmark. A send may accept only part of the request, hence the
    // loop.
    const ssize_t n = send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) fail("send");
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  std::string answer;
  char buffer[1 << 16];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return answer;
}

// `field` must include the colon, as the number is parsed right after it; std::stol skips the
// blanks and stops before the unit. Gives -1 when no line matches.
long status_kib(pid_t pid, const char* field) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stol(line.substr(std::string_view(field).size()));
  }
  return -1;
}

// The longest a short call waits while a 1 MiB report is being made, and the server's peak memory.
struct Beside {
  double heavy_seconds = 0;
  double light_worst_ms = 0;
  int light_calls = 0;
  long peak_rss_kib = 0;
};

Beside short_calls_beside_a_long_one(const char* velmora, const std::string& body) {
  const Server server = start_server(velmora, true);
  std::atomic<bool> done = false;
  double heavy_seconds = 0;
  std::thread heavy([&] {
    const auto start = Clock::now();
    const std::string answer = call(server, "calc_abjad", body);
    heavy_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (answer.find("{\"ok\":true") == std::string::npos) fail("long report failed");
    done = true;
  });
  std::this_thread::sleep_for(200ms);
  Beside beside;
  while (!done) {
    const auto start = Clock::now();
    const std::string answer = call(server, "calc_jafr", R"({"input":"محمد"})");
    if (answer.find("\"ok\":true") == std::string::npos) fail("short call failed");
    beside.light_worst_ms =
        std::max(beside.light_worst_ms, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++beside.light_calls;
    std::this_thread::sleep_for(20ms);
  }
  heavy.join();
  beside.heavy_seconds = heavy_seconds;
  beside.peak_rss_kib = status_kib(server.pid, "VmHWM:");
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  return beside;
}

// The calculation report's body alone on a text of `bytes`, in a child process of its own: the peak
// memory it adds to the process (its input included) and the size of its answer.
struct ReportMemory {
  long peak_kib = 0;
  std::size_t answer_bytes = 0;
};

ReportMemory report_memory(std::size_t bytes) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) fail("pipe");
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    close(pipe_fds[0]);
    const long before = status_kib(getpid(), "VmRSS:");
    std::size_t answer_bytes = 0;
    {
      const std::string text = long_text(bytes);
      answer_bytes = velmora::calc_abjad_report(text).size();
    }
    const ReportMemory measured{status_kib(getpid(), "VmHWM:") - before, answer_bytes};
    if (write(pipe_fds[1], &measured, sizeof measured) != sizeof measured) _exit(1);
    _exit(0);
  }
  close(pipe_fds[1]);
  ReportMemory measured;
  const bool read_whole = read(pipe_fds[0], &measured, sizeof measured) == sizeof measured;
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the report's child process failed");
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  const char* velmora = argc > 1 ? argv[1] : VELMORA_BENCH_EXECUTABLE;
  char folder[] = "/tmp/velmora-long-text-XXXXXX";
  if (mkdtemp(folder) == nullptr) fail("mkdtemp");
  setenv("XDG_DATA_HOME", folder, 1);
  const std::string text = long_text();
  const std::string body = fmt::format(R"({{"input":"{}"}})", text);
  std::vector<std::pair<std::string, std::string>> commands = {{"calc_abjad", ""}, {"letter_breakdown", ""}};
  for (auto& [command, file] : commands) {
    file = fmt::format("{}/{}.jsonl", folder, command);
    std::ofstream(file) << fmt::format(R"({{"cmd":"{}","args":{}}})", command, body) << '\n';
  }

  std::cout << "\n## One long text (1 MiB)\n\n"
            << "A fresh `velmora run --batch` process per run (median of 3): wall time, the process's peak "
               "resident memory and the size of its answer line.\n\n"
            << "| command | time | peak memory | answer | peak / answer | budget | verdict |\n"
               "|---|---|---|---|---|---|---|\n";
  for (const auto& [command, file] : commands) {
    const Run run = median_of(velmora, file, 3);
    const double ratio = run.peak_rss_kib * 1024.0 / static_cast<double>(run.answer_bytes);
    // Only the long answer's own peak has a budget; a short answer's is the process's start and its input.
    const bool long_answer = run.answer_bytes > (std::size_t{16} << 20);
    std::cout << fmt::format("| {} | {:.2f} s | {:.0f} MB | {:.1f} MB | {:.2f}× | {} | {} |\n", command, run.seconds,
                             run.peak_rss_kib / 1024.0, run.answer_bytes / 1048576.0, ratio, long_answer ? "≤ 2×" : "—",
                             !long_answer ? "—"
                             : ratio <= 2 ? "met"
                                          : "**missed**");
  }
  std::cout << "\nThe calculation report's body alone (calc_abjad_report, no command line, no JSON) on texts of "
               "the same kind, each in a fresh child process: the peak memory the call adds, its input "
               "included, against the answer's size.\n\n"
            << "| text | answer | peak memory | peak / answer | budget | verdict |\n|---|---|---|---|---|---|\n";
  for (const std::size_t mib : {1, 4}) {
    const ReportMemory measured = report_memory(mib << 20);
    const double ratio = measured.peak_kib * 1024.0 / static_cast<double>(measured.answer_bytes);
    std::cout << fmt::format("| {} MiB | {:.1f} MB | {:.1f} MB | {:.2f}× | ≤ 2× | {} |\n", mib,
                             measured.answer_bytes / 1048576.0, measured.peak_kib / 1024.0, ratio,
                             ratio <= 2 ? "met" : "**missed**");
  }
  const Beside beside = short_calls_beside_a_long_one(velmora, body);
  std::cout << fmt::format(
      "\n`velmora serve` making the 1 MiB calculation report ({:.2f} s) while `calc_jafr` of محمد is called "
      "every 20 ms on new connections: {} short calls, the slowest {:.1f} ms; the server's peak memory {:.0f} MB.\n",
      beside.heavy_seconds, beside.light_calls, beside.light_worst_ms, beside.peak_rss_kib / 1024.0);
  std::filesystem::remove_all(folder);
  return 0;
}
