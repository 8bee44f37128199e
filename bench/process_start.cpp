// Whole-process time of `velmora run calc_abjad '{"input":"محمد"}'`: spawn, dynamic linking, start-up,
// the report, writing it and exit, as a script calling the program would see it. Spawning /bin/true in
// the same run is the floor no program can go below on this machine.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "reports/calc_abjad.hpp"

namespace velmora::bench {
namespace {

constexpr double RUN_BUDGET_MS = 30;

ScratchData& scratch() {
  static ScratchData data;
  // The program's data folder is the scratch one, never the user's.
  setenv("XDG_DATA_HOME", data.xdg_data_home().c_str(), 1);
  return data;
}

void time_process(benchmark::State& state, const std::vector<std::string>& argv) {
  double cpu_seconds = 0;
  for (auto _ : state) {
    const Spawned run = spawn_and_wait(argv, false);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError("answer wrong: the process did not exit with 0");
      return;
    }
    cpu_seconds += run.cpu_seconds;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

void velmora_run_calc_abjad(benchmark::State& state) {
  scratch();
  state.SetLabel(budget_label(RUN_BUDGET_MS, NAME_MOHAMMAD));
  const std::vector<std::string> argv{VELMORA_BENCH_EXECUTABLE, "run", "calc_abjad",
                                      fmt::format(R"({{"input":"{}"}})", NAME_MOHAMMAD)};
  // The program must print exactly the report the library makes, and nothing else.
  const Spawned first = spawn_and_wait(argv, true);
  if (!WIFEXITED(first.status) || WEXITSTATUS(first.status) != 0 || first.output != calc_abjad_report(NAME_MOHAMMAD)) {
    state.SkipWithError("answer wrong: velmora run printed something other than the report of محمد");
    return;
  }
  time_process(state, argv);
}

void spawn_true_baseline(benchmark::State& state) {
  state.SetLabel(budget_label(0, "/bin/true (floor)"));
  time_process(state, {"/bin/true"});
}

BENCHMARK(velmora_run_calc_abjad)
    ->Name("velmora run calc_abjad (process)")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(spawn_true_baseline)->Name("process floor")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

BENCHMARK_MAIN();
