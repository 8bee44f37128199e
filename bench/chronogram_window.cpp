// The 50 MB divan of chronogram_text.cpp opened in the chronogram tab of the real window (under Xvfb),
// picked through the page's own file button, and searched for 791: from the click on the search button
// to the animation frame after line 100's «خاک مصلی» is in the table, and the opening of the file, both
// measured in the page by chronogram_page.js. Prints a Markdown paragraph for docs/benchmarks.md.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "window_page.hpp"

namespace {

using namespace velmora;
using namespace velmora::bench;
using nlohmann::json;

constexpr std::size_t TEXT_BYTES = (std::size_t{50} << 20) - 4096;  // under the page's bound for a file
constexpr int RUNS = 5;

std::string chosen_file;

gboolean choose_file(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  const gchar* files[] = {chosen_file.c_str(), nullptr};
  webkit_file_chooser_request_select_files(request, files);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) abort_run("no display: run under xvfb-run");
  ScratchData scratch;
  setenv("XDG_DATA_HOME", scratch.xdg_data_home().c_str(), 1);
  chosen_file = (scratch.xdg_data_home() / "divan.txt").string();
  std::ofstream(chosen_file, std::ios::binary) << divan(0, 100, TEXT_BYTES);
  const std::string measure = read_script(VELMORA_BENCH_PAGE_SCRIPT);

  auto* context = new AppContext;
  context->paths = PathResolver::from_environment();
  auto* runner = new CommandRunner(*context);
  const MainWindow main = open_loaded_window(*runner, context->paths);
  g_signal_connect(main.view, "run-file-chooser", G_CALLBACK(choose_file), nullptr);

  in_page(main.view, "opening the chronogram tab", measure + R"(;
    const until = async (ready) => {
      for (let i = 0; i < 600 && !ready(); i += 1) await new Promise((r) => setTimeout(r, 50));
      if (!ready()) throw new Error('the chronogram tab did not answer');
    };
    document.querySelector('.tab[data-tab="chrono"]').click();
    await until(() => document.querySelector('.chrono-tool[data-tool="find"]'));
    document.querySelector('.chrono-tool[data-tool="find"]').click();
    await until(() => document.querySelector('.chrono-tool.active[data-tool="find"]'));
    return true;)");
  const double open_ms = in_page(main.view, "opening the file", R"(
    window.velmoraBench.armOpen();
    document.getElementById('ch-open').click();
    const ms = await window.velmoraBench.opened;
    const year = document.getElementById('ch-year');
    year.value = '۷۹۱';
    year.dispatchEvent(new Event('input', { bubbles: true }));
    return ms;)")
                             .get<double>();
  std::vector<double> runs, calls;
  // One run before the timed ones: the first answer also lays out the table.
  for (int i = 0; i <= RUNS; ++i) {
    const json run = in_page(main.view, fmt::format("search {}", i), R"(
      window.velmoraBench.armSearch({ line: '۱۰۰', text: 'خاک مصلی' });
      document.getElementById('ch-find').click();
      return await window.velmoraBench.measured;)");
    if (run.contains("error")) abort_run(run["error"].get<std::string>());
    if (i == 0) continue;
    runs.push_back(run["ms"].get<double>());
    calls.push_back(run["call"].get<double>());
  }
  const auto [fastest, slowest] = std::minmax_element(runs.begin(), runs.end());
  const double call = median(calls);
  std::cout << fmt::format(
      "\nThe same divan ({:.1f} MB) opened through the chronogram tab's own button in the desktop window (WebKitGTK "
      "{}.{}.{}, "
      "under Xvfb) and searched for 791 (median of {}): from the click to the frame after line 100's «خاک مصلی» is in "
      "the table {:.2f} s ({:.2f}–{:.2f} s){}. The window's page reads the file's bytes and sends them to the "
      "program's "
      "own scheme after a line of the other arguments. Opening it, from the input's change event to the frame showing "
      "it, {:.2f} s.\n",
      static_cast<double>(TEXT_BYTES) / 1048576, webkit_get_major_version(), webkit_get_minor_version(),
      webkit_get_micro_version(), RUNS, median(runs) / 1000, *fastest / 1000, *slowest / 1000,
      call > 0 ? fmt::format(", of which the call {:.2f} s", call / 1000) : "", open_ms / 1000);
  std::cout.flush();
  // The window's threads are not stopped one by one: the process ends here.
  _exit(0);
}
