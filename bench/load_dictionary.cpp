// Load time of the real word list. The load figure is what a user meets: a fresh `velmora run
// load_dictionary_v2` process against a prepared data folder, its first load, with the list in the page
// cache or read cold from disk, and the process's peak resident size. Beside it the load repeated inside
// one process (warm: the allocator reuses mapped pages), the in-memory build alone, and 200 MB lists that
// are nearly all waste (empty lines, one word repeated), whose time and memory must follow the words
// accepted, not the lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

constexpr double COLD_LOAD_BUDGET_MS = 60;
constexpr double COLD_DISK_LOAD_BUDGET_MS = 80;
constexpr double PEAK_RSS_BUDGET_MB = 40;

ScratchData& scratch() {
  static ScratchData data;
  return data;
}

// Evicts a file from the page cache, so the next read comes from the disk.
void drop_from_page_cache(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) abort_run("cannot open " + path.string());
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// A fresh process per iteration, its data folder seeded by a first run outside the timing.
void load_dictionary_v2_process(benchmark::State& state, bool cold_disk) {
  static ScratchData data;
  // The program's data folder is the scratch one, never the user's.
  setenv("XDG_DATA_HOME", data.xdg_data_home().c_str(), 1);
  const std::vector<std::string> argv{VELMORA_BENCH_EXECUTABLE, "run", "load_dictionary_v2"};
  const Spawned first = spawn_and_wait(argv, true);
  if (!WIFEXITED(first.status) || WEXITSTATUS(first.status) != 0 ||
      first.output != fmt::format("آماده ({} واژه)", REAL_LIST_WORDS)) {
    state.SkipWithError(fmt::format("answer wrong: «{}»", first.output).c_str());
    return;
  }
  std::vector<std::filesystem::path> data_files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.xdg_data_home())) {
    if (entry.is_regular_file()) data_files.push_back(entry.path());
  }
  double cpu_seconds = 0;
  // Over every repetition so far: the table keeps the last repetition's label.
  static std::vector<double> peaks_by_case[2];
  std::vector<double>& peaks_mb = peaks_by_case[cold_disk ? 1 : 0];
  for (auto _ : state) {
    if (cold_disk) {
      for (const auto& file : data_files) drop_from_page_cache(file);
    }
    const auto start = std::chrono::steady_clock::now();
    const Spawned run = spawn_and_wait(argv, false);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError("answer wrong: the process did not exit with 0");
      return;
    }
    cpu_seconds += run.cpu_seconds;
    peaks_mb.push_back(static_cast<double>(run.peak_rss_kb) / 1024.0);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  std::vector<double> sorted = peaks_mb;
  std::sort(sorted.begin(), sorted.end());
  const double median_peak_mb = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_mb"] = median_peak_mb;
  // The results table shows labels, not counters: the memory figure travels in the input column.
  state.SetLabel(budget_label(
      cold_disk ? COLD_DISK_LOAD_BUDGET_MS : COLD_LOAD_BUDGET_MS,
      fmt::format("real words.txt{}, fresh process, first load; peak RSS {:.1f} MB "
                  "(median of {} runs, budget {:.0f} MB)",
                  cold_disk ? " read cold from disk" : "", median_peak_mb, sorted.size(), PEAK_RSS_BUDGET_MB)));
}

// Timed from the call to the installed dictionary, the way the worker runs it. The previous dictionary
// is kept alive across the call so freeing it (which happens whenever its last reader lets go) is not
// counted; the seed files are copied by the check's first load, as on every start after the first.
void load_dictionary_v2_command(benchmark::State& state) {
  state.SetLabel(budget_label(0, "real words.txt + sample relation files, loaded again in one process"));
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

// Runs before any load inside this process (registration order), so the process's peak resident size is
// still this load's own.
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

BENCHMARK_CAPTURE(load_dictionary_v2_process, page_cache, false)
    ->Name("load_dictionary_v2 (cold process)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_dictionary_v2_process, cold_disk, true)
    ->Name("load_dictionary_v2 (cold process, cold disk)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_waste_list, empty_lines, "\n", "آماده (0 واژه)")
    ->Name("load_dictionary_v2 (200 MB of empty lines)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_waste_list, one_word, "کتاب\n", "آماده (1 واژه)")
    ->Name("load_dictionary_v2 (200 MB of one word)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(load_dictionary_v2_command)
    ->Name("load_dictionary_v2 (warm, in process)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(build_dictionary_in_memory)
    ->Name("build_dictionary (in memory)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

BENCHMARK_MAIN();
