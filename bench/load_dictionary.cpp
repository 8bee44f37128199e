// Load time of the real word list: the load_dictionary_v2 command as a whole, and the in-memory build
// alone (no file reading) to show how the time divides.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "bench_support.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace velmora::bench {
namespace {

constexpr double LOAD_BUDGET_MS = 80;

ScratchData& scratch() {
  static ScratchData data;
  return data;
}

// Timed from the call to the installed dictionary, the way the worker runs it. The previous dictionary
// is kept alive across the call so freeing it (which happens whenever its last reader lets go) is not
// counted; the seed files are copied by the check's first load, as on every start after the first.
void load_dictionary_v2_command(benchmark::State& state) {
  state.SetLabel(budget_label(LOAD_BUDGET_MS, "real words.txt + sample relation files"));
  AppContext& context = scratch().context();
  const std::string expected = fmt::format("آماده ({} واژه)", REAL_LIST_WORDS);
  const InvokeResult first = invoke_command(context, "load_dictionary_v2", nlohmann::json::object());
  if (!answered(first, expected)) {
    state.SkipWithError(fmt::format("answer wrong: «{}»", first.ok() ? first.value().dump() : first.error()).c_str());
    return;
  }
  double cpu_seconds = 0;
  for (auto _ : state) {
    std::shared_ptr<const Dictionary> previous = context.state.take_dictionary();
    const double cpu_start = thread_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    InvokeResult result = invoke_command(context, "load_dictionary_v2", nlohmann::json::object());
    const auto stop = std::chrono::steady_clock::now();
    cpu_seconds += thread_cpu_seconds() - cpu_start;
    benchmark::DoNotOptimize(result);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

void build_dictionary_in_memory(benchmark::State& state) {
  state.SetLabel(budget_label(0, "real words.txt, already read"));
  std::ifstream file(seed_data_dir() / "words.txt", std::ios::binary);
  const std::string words((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  DictionarySources sources;
  sources.words_txt = words;
  if (build_dictionary(sources)->word_count() != REAL_LIST_WORDS) {
    state.SkipWithError("answer wrong: the build does not hold the real list's word count");
    return;
  }
  double cpu_seconds = 0;
  for (auto _ : state) {
    std::shared_ptr<const Dictionary> built;
    const double cpu_start = thread_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    built = build_dictionary(sources);
    const auto stop = std::chrono::steady_clock::now();
    cpu_seconds += thread_cpu_seconds() - cpu_start;
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

BENCHMARK(load_dictionary_v2_command)->Name("load_dictionary_v2")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(build_dictionary_in_memory)->Name("build_dictionary (in memory)")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

BENCHMARK_MAIN();
