// Load time of the real word list: the load_dictionary_v2 command as a whole, and the in-memory build
// alone (no file reading) to show how the time divides. Also 200 MB lists that are nearly all waste
// (empty lines, one word repeated), whose time and memory must follow the words accepted, not the lines.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

constexpr std::size_t WASTE_LIST_BYTES = 200u << 20;

// Runs first (registration order), so the process's peak resident size is still this load's own.
void load_waste_list(benchmark::State& state, std::string_view line, std::string_view expected) {
  ScratchData data;
  AppContext& context = data.context();
  {
    std::filesystem::create_directories(*context.paths.app_data_dir);
    std::ofstream out(*context.paths.app_data_dir / "words.txt", std::ios::binary);
    std::string block;
    while (block.size() < 65536) block += line;
    for (std::size_t written = 0; written < WASTE_LIST_BYTES; written += block.size()) out << block;
  }
  double cpu_seconds = 0;
  for (auto _ : state) {
    const double cpu_start = thread_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    InvokeResult result = invoke_command(context, "load_dictionary_v2", nlohmann::json::object());
    const auto stop = std::chrono::steady_clock::now();
    cpu_seconds += thread_cpu_seconds() - cpu_start;
    if (!answered(result, expected)) {
      state.SkipWithError(
          fmt::format("answer wrong: «{}»", result.ok() ? result.value().dump() : result.error()).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_mb"] = peak_mb;
  // The results table shows labels, not counters: the memory figure travels in the input column.
  const std::string_view shown = line == "\n" ? "\\n" : line.substr(0, line.size() - 1);
  state.SetLabel(budget_label(0, fmt::format("200 MB of \"{}\" lines; process peak RSS {:.1f} MB", shown, peak_mb)));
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

BENCHMARK_CAPTURE(load_waste_list, empty_lines, "\n", "آماده (0 واژه)")
    ->Name("load_dictionary_v2 (200 MB of empty lines)")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_waste_list, one_word, "کتاب\n", "آماده (1 واژه)")
    ->Name("load_dictionary_v2 (200 MB of one word)")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(load_dictionary_v2_command)->Name("load_dictionary_v2")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(build_dictionary_in_memory)->Name("build_dictionary (in memory)")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

BENCHMARK_MAIN();
