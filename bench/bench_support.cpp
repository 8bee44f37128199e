// Scratch data folders and budget labels for the benchmarks.
#include "bench_support.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <system_error>

#include <fmt/core.h>

// Gives the benchmarks a throwaway data folder, labels for their figures, a per-thread CPU clock
// and helpers that run child processes. spawn_and_wait and run_batch read any piped output to its
// end and then reap the child with wait4, which also yields that child's own resource usage.
// start_server returns as soon as the address line is read and leaves the process running, its pid
// in the result. Failed checks go to abort_run, which ends the whole program, so callers get no
// error value to test.
extern char** environ;

namespace velmora::bench {

namespace fs = std::filesystem;

fs::path seed_data_dir() { return fs::path(VELMORA_BENCH_RESOURCE_DIR) / "data"; }

// Looks for the seed word list before creating anything, so a missing build target leaves no
// folder behind.
ScratchData::ScratchData() {
  if (!fs::exists(seed_data_dir() / "words.txt")) {
    abort_run(fmt::format("{} is missing: build the velmora_seed_data target (needs myspell-fa)",
                          (seed_data_dir() / "words.txt").string()));
  }
  std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` must be writable and holds the real
  // path afterwards.
  if (!mkdtemp(pattern.data())) abort_run("cannot create a scratch folder under the temporary directory");
  root_ = pattern;
  context_.paths.app_data_dir = root_ / "ir.velmora.bench";
  context_.paths.resource_dir = VELMORA_BENCH_RESOURCE_DIR;
  // The commands' diagnostic lines go to the log, as they would to the window's terminal.
  context_.diagnostics = Diagnostics([](std::string_view line) { fmt::print(stderr, "{}\n", line); });
}

ScratchData::~ScratchData() {
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would terminate the program.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// A budget of 0.3 and the input "100 letters" give "budget_ms=0.3;input=100 letters". The table's
// parser searches for both keys, so their spelling must stay the same on both sides.
std::string budget_label(double budget_ms, std::string_view input) {
  return fmt::format("budget_ms={};input={}", budget_ms, input);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void abort_run(std::string_view what) {
  fmt::print(stderr, "CHECK FAILED: {}\n", what);
  std::exit(1);
}

// `argv` must not be empty, and its first entry is a path, since posix_spawn does not search PATH.
// `raw` borrows the strings' buffers, so `argv` has to outlive the spawn.
Spawned spawn_and_wait(const std::vector<std::string>& argv, bool capture) {
  std::vector<char*> raw;
  for (const std::string& arg : argv) raw.push_back(const_cast<char*>(arg.c_str()));
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipe_ends[2] = {-1, -1};
  if (capture) {
    if (pipe(pipe_ends) != 0) abort_run("pipe failed");
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  Spawned result;
  pid_t pid = 0;
  if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) abort_run("cannot spawn " + argv[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (capture) {
    // While the parent holds its own write end, read never reports end of file and the loop below
    // would hang. Draining before wait4 also matters: a child blocked on a full pipe could not
    // exit.
    close(pipe_ends[1]);
    char buffer[65536];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
    close(pipe_ends[0]);
  }
  rusage usage{};
  wait4(pid, &result.status, 0, &usage);
  // User time of 1 s 200,000 µs and system time of 0 s 300,000 µs give 1 + 500,000 / 1e6 = 1.5 s.
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  result.peak_rss_kb = usage.ru_maxrss;
  return result;
}

Server start_server(const char* velmora, bool quiet) {
  int out[2];
  if (pipe(out) != 0) abort_run("pipe");
  Server server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (quiet) dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
    execl(velmora, velmora, "serve", "--port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  std::smatch match;
  // The whole line must match, and `match` points into `line`, which must therefore stay unchanged
  // until port and token are copied out.
  if (!std::regex_match(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]+))"))) {
    abort_run("no address line from velmora serve: " + line);
  }
  server.port = std::stoi(match[1]);
  server.token = match[2];
  return server;
}

Run run_batch(const char* velmora, const std::string& request_file) {
  int out[2];
  if (pipe(out) != 0) abort_run("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, request_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(velmora), const_cast<char*>("run"), const_cast<char*>("--batch"), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, velmora, &actions, nullptr, argv, environ) != 0) abort_run("spawn");
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  char buffer[1 << 16];
  // Counts the whole answer but keeps only its start. Each append adds at most 256 bytes and
  // happens only below 256, so `head` ends at 511 bytes at most: reads of 100 and then 65,536
  // bytes leave 356.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    if (run.head.size() < 256) run.head.append(buffer, static_cast<std::size_t>(std::min<ssize_t>(n, 256)));
    run.answer_bytes += static_cast<std::size_t>(n);
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_rss_kib = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !run.head.starts_with("{\"ok\":true"))
    abort_run("answer wrong: " + run.head.substr(0, 120));
  return run;
}

}  // namespace velmora::bench
