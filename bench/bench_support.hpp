// Shared pieces of the benchmarks: a scratch data folder holding the real word list, and the labels that
// carry each benchmark's budget and input to the results table.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.hpp"
#include "app/command_table.hpp"

namespace velmora::bench {

// A data folder of its own under /tmp, seeded with the build's real words.txt (and sample relation
// files) so no benchmark reads or writes the user's folder. Removed when the object goes away.
class ScratchData {
 public:
  ScratchData();
  ~ScratchData();
  ScratchData(const ScratchData&) = delete;
  ScratchData& operator=(const ScratchData&) = delete;

  // XDG_DATA_HOME for a child process that should use this folder.
  const std::filesystem::path& xdg_data_home() const { return root_; }
  AppContext& context() { return context_; }

 private:
  std::filesystem::path root_;
  AppContext context_;
};

// The build's seed folder (resources/data with the real word list).
std::filesystem::path seed_data_dir();

// "budget_ms=<n>;input=<text>" read back by the results table; a budget of 0 means none.
std::string budget_label(double budget_ms, std::string_view input);

// True when the command succeeded with exactly this text.
inline bool answered(const InvokeResult& result, std::string_view text) {
  return result.ok() && result.value().is_string() && result.value().get_ref<const std::string&>() == text;
}

// The middle of a benchmark's repetitions (the upper one of an even count).
double median(std::vector<double> values);

// CPU time the calling thread has used, in seconds. On a shared machine wall time includes waiting for
// a core; CPU time shows what the code itself costs.
double thread_cpu_seconds();

// A child process that has ended.
struct Spawned {
  int status = -1;
  double cpu_seconds = 0;  // user and system time of the child
  long peak_rss_kb = 0;    // the child's own peak resident size
  std::string output;      // only when captured
};

// Runs `argv` (in this process's environment) with standard error to /dev/null and standard output
// captured or discarded.
Spawned spawn_and_wait(const std::vector<std::string>& argv, bool capture);

// A `velmora serve` a benchmark started: its process, port and access token.
struct Server {
  int pid = -1;
  int port = 0;
  std::string token;
};
// Starts `velmora serve --port 0` and reads its address line; its error output goes to /dev/null when `quiet`.
Server start_server(const char* velmora, bool quiet);

// A fresh `velmora run --batch` reading one request line from `request_file`: wall time, the child's peak
// resident memory and its answer's size. Anything but a successful answer fails the whole program. Until it
// execs, the child runs in this process's memory, whose peak so far becomes the child's: call it before this
// process grows.
struct Run {
  double seconds = 0;
  long peak_rss_kib = 0;
  std::size_t answer_bytes = 0;
  std::string head;  // the answer's first bytes
};
Run run_batch(const char* velmora, const std::string& request_file);

// Fails the whole program: used where a wrong setting would make every figure meaningless.
[[noreturn]] void abort_run(std::string_view what);

// The words every answer about the real list relies on.
inline constexpr std::size_t REAL_LIST_WORDS = 312392;

}  // namespace velmora::bench
