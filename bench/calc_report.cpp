// The full calculation report (calc_abjad_report, the body alone) for a name and for phrases of 100,
// 1,000 and 10,000 letters: the first two against issue 3's targets, the longer ones to show the cost
// grows linearly with the input.
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "reports/calc_abjad.hpp"

namespace velmora::bench {
namespace {

std::string repeated_phrase(int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text.append(i ? " " : "").append(PHRASE_100);
  return text;
}

void report(benchmark::State& state, std::string input, std::string shown, double budget_ms) {
  state.SetLabel(budget_label(budget_ms, shown));
  const std::size_t letters = letter_count(normalize_text(input));
  const std::string text = calc_abjad_report(input);
  if (text.rfind("ورودی: ", 0) != 0 || text.find(fmt::format("تعداد حروف: {}\n", letters)) == std::string::npos) {
    state.SkipWithError("answer wrong: the report lacks its header or its letter count");
    return;
  }
  for (auto _ : state) {
    std::string result = calc_abjad_report(input);
    benchmark::DoNotOptimize(result.data());
  }
}

void calc_abjad_report_name(benchmark::State& state) { report(state, std::string(NAME_MOHAMMAD), "محمد", 0.3); }
void calc_abjad_report_100(benchmark::State& state) { report(state, std::string(PHRASE_100), "100 letters", 2); }
void calc_abjad_report_1000(benchmark::State& state) { report(state, repeated_phrase(10), "1,000 letters", 0); }
void calc_abjad_report_10000(benchmark::State& state) { report(state, repeated_phrase(100), "10,000 letters", 0); }

BENCHMARK(calc_abjad_report_name)->Name("calc_abjad_report (body)/name")->Unit(benchmark::kMillisecond);
BENCHMARK(calc_abjad_report_100)->Name("calc_abjad_report (body)/100")->Unit(benchmark::kMillisecond);
BENCHMARK(calc_abjad_report_1000)->Name("calc_abjad_report (body)/1000")->Unit(benchmark::kMillisecond);
BENCHMARK(calc_abjad_report_10000)->Name("calc_abjad_report (body)/10000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

BENCHMARK_MAIN();
