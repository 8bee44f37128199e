// Long reports in the calculation tab of the real window (under Xvfb, at its default size): from the click on
// the run button to the animation frame after the report's first part is in the page, for texts of 100 KB
// and 1 MB, measured in the page by long_report_page.js as long_report_paint.mjs does in Chromium (WebKit
// has no Long Tasks API: the longest wait is a 10 ms timer's past its time); the bridge's call alone; and
// where the answer's top is once it shows. Prints a Markdown section for docs/benchmarks.md.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench_support.hpp"
#include "window_page.hpp"

namespace {

using namespace velmora;
using namespace velmora::bench;
using nlohmann::json;

constexpr int RUNS = 5;
constexpr int SETTLE_MS = 300;

struct Size {
  const char* name;
  int bytes;
  double budget_ms;  // 0: none
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) abort_run("no display: run under xvfb-run");
  ScratchData scratch;
  setenv("XDG_DATA_HOME", scratch.xdg_data_home().c_str(), 1);
  auto* context = new AppContext;
  context->paths = PathResolver::from_environment();
  auto* runner = new CommandRunner(*context);
  const MainWindow main = open_loaded_window(*runner, context->paths);

  in_page(main.view, "opening the calculation tab", read_script(VELMORA_BENCH_PAGE_SCRIPT) + R"(;
    document.querySelector('.tab[data-tab="calc"]').click();
    for (let i = 0; i < 600 && !document.getElementById('c-input'); i += 1) await new Promise((r) => setTimeout(r, 50));
    if (!document.getElementById('c-input')) throw new Error('the calculation tab did not open');
    return true;)");
  std::string rows;
  double answer_top = 0, height = 0;
  for (const Size size : {Size{"100 KB", 100'000, 1500}, Size{"1 MB", 1'000'000, 0}}) {
    std::vector<double> runs, calls, waits;
    for (int i = 0; i < RUNS; ++i) {
      // Another text each time, so every run makes and shows a new report.
      const json run = in_page(main.view, fmt::format("{} run {}", size.name, i),
                               fmt::format(R"(
        const bench = window.velmoraLongReport;
        bench.fill(`${{'ب'.repeat({})}} ${{bench.text({})}}`);
        // Drawn before the click, as a pasted text is before a person clicks.
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        bench.arm({});
        document.getElementById('c-run').click();
        const figures = await bench.measured;
        for (let i = 0; i < 600 && document.getElementById('c-run').disabled; i += 1) await new Promise((r) => setTimeout(r, 50));
        return figures;)",
                                           i + 1, size.bytes, SETTLE_MS));
      runs.push_back(run["ms"].get<double>());
      waits.push_back(run["longest"].get<double>());
      // The same call straight through the bridge, with nothing drawn.
      calls.push_back(in_page(main.view, fmt::format("{} call {}", size.name, i),
                              fmt::format(R"(
        const input = `${{'پ'.repeat({})}} ${{window.velmoraLongReport.text({})}}`;
        const start = performance.now();
        const answer = await window.webkit.messageHandlers.invoke.postMessage({{ cmd: 'calc_abjad', args: {{ input }} }});
        if (!answer.ok) throw new Error(answer.error);
        return performance.now() - start;)",
                                          i + 1, size.bytes))
                          .get<double>());
      answer_top = run["answerTop"].is_number() ? run["answerTop"].get<double>() : -1;
      height = run["height"].get<double>();
    }
    const auto [fastest, slowest] = std::minmax_element(runs.begin(), runs.end());
    const double mid = median(runs);
    const std::string budget = size.budget_ms > 0 ? fmt::format("≤ {:.0f} ms", size.budget_ms) : "—";
    const std::string verdict = size.budget_ms > 0 ? (mid <= size.budget_ms ? "met" : "missed") : "—";
    rows += fmt::format(
        "| {} text in the window: click to the report's first part painted | {:.1f} ms ({:.1f}–{:.1f}, {} "
        "runs) | {} | {} |\n",
        size.name, mid, *fastest, *slowest, RUNS, budget, verdict);
    rows += fmt::format(
        "| {} text in the window: the longest a timer waited, from the click to {} ms after | {:.1f} ms "
        "| — | — |\n",
        size.name, SETTLE_MS, median(waits));
    rows += fmt::format("| {} text in the window: the bridge's call alone, nothing drawn | {:.1f} ms | — | — |\n",
                        size.name, median(calls));
  }
  std::cout << fmt::format(
      "\nThe same texts in the desktop window (WebKitGTK {}.{}.{}, under Xvfb, at its default size), measured in its "
      "page by the same script; after the last run the answer's top "
      "was at {:.0f} px of the page's {:.0f}.\n\n| what | measured | budget | verdict |\n|---|---|---|---|\n{}",
      webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version(), answer_top, height, rows);
  std::cout.flush();
  // The window's threads are not stopped one by one: the process ends here.
  _exit(0);
}
