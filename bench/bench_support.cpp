// Scratch data folders and budget labels for the benchmarks.
#include "bench_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <fmt/core.h>

namespace velmora::bench {

namespace fs = std::filesystem;

fs::path seed_data_dir() { return fs::path(VELMORA_BENCH_RESOURCE_DIR) / "data"; }

ScratchData::ScratchData() {
  if (!fs::exists(seed_data_dir() / "words.txt")) {
    abort_run(fmt::format("{} is missing: build the velmora_seed_data target (needs myspell-fa)",
                          (seed_data_dir() / "words.txt").string()));
  }
  std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort_run("cannot create a scratch folder under the temporary directory");
  root_ = pattern;
  context_.paths.app_data_dir = root_ / "ir.velmora.bench";
  context_.paths.resource_dir = VELMORA_BENCH_RESOURCE_DIR;
  // The commands' diagnostic lines go to the log, as they would to the window's terminal.
  context_.diagnostics = Diagnostics([](std::string_view line) { fmt::print(stderr, "{}\n", line); });
}

ScratchData::~ScratchData() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string budget_label(double budget_ms, std::string_view input) {
  return fmt::format("budget_ms={};input={}", budget_ms, input);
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

}  // namespace velmora::bench
