// Resident memory a loaded real dictionary adds to the process. Each run is a fresh child process, so
// nothing a previous load left in the allocator hides or inflates the figure.
//
// The child reads its resident size (/proc/self/statm) and the allocator's bytes in use, loads through
// load_dictionary_v2 on a worker thread as the application does, keeps the dictionary installed and
// reads both again. Prints one JSON object: the budget and every run's two differences in KiB.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "bench_support.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace velmora::bench {
namespace {

constexpr double BUDGET_MB = 32;

struct Sample {
  long rss_kb = 0;
  long heap_kb = 0;
};

Sample sample_now() {
  std::ifstream statm("/proc/self/statm");
  long size_pages = 0;
  long resident_pages = 0;
  statm >> size_pages >> resident_pages;
  const struct mallinfo2 info = mallinfo2();
  return {resident_pages * (sysconf(_SC_PAGESIZE) / 1024), static_cast<long>((info.uordblks + info.hblkhd) / 1024)};
}

// Runs in the child: writes "rss_kb heap_kb" or "error text" to `out`.
[[noreturn]] void measure_in_child(AppContext& context, int out) {
  const Sample before = sample_now();
  InvokeResult result = failure(ErrorCode::internal, "not run");
  std::thread worker([&] { result = invoke_command(context, "load_dictionary_v2", nlohmann::json::object()); });
  worker.join();
  const Sample after = sample_now();
  const std::string expected = fmt::format("آماده ({} واژه)", REAL_LIST_WORDS);
  std::string line =
      (answered(result, expected) && context.state.take_dictionary())
          ? fmt::format("{} {}\n", after.rss_kb - before.rss_kb, after.heap_kb - before.heap_kb)
          : fmt::format("error load answered {}\n", result.ok() ? result.value().dump() : result.error());
  const ssize_t written = write(out, line.data(), line.size());
  _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  ScratchData scratch;
  nlohmann::json report{{"name", "dictionary_memory"}, {"budget_mb", BUDGET_MB}, {"runs", nlohmann::json::array()}};

  for (int i = 0; i < runs; ++i) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) abort_run("pipe failed");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) abort_run("fork failed");
    if (child == 0) {
      close(pipe_ends[0]);
      measure_in_child(scratch.context(), pipe_ends[1]);
    }
    close(pipe_ends[1]);
    std::string line;
    char buffer[256];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (line.rfind("error ", 0) == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      abort_run(fmt::format("memory run {} failed: {}", i, line));
    }
    long rss_kb = 0;
    long heap_kb = 0;
    if (std::sscanf(line.c_str(), "%ld %ld", &rss_kb, &heap_kb) != 2) abort_run("unreadable child answer: " + line);
    report["runs"].push_back({{"rss_added_kb", rss_kb}, {"heap_added_kb", heap_kb}});
  }
  fmt::print("{}\n", report.dump(2));
  return 0;
}
