// The 50 MB divan of chronogram_text.cpp opened in the chronogram tab of the real window (under Xvfb),
// picked through the page's own file button, and searched for 791: from the click on the search button
// to the animation frame after line 100's «خاک مصلی» is in the table, and the opening of the file, both
// measured in the page by chronogram_page.js. Prints a Markdown paragraph for docs/benchmarks.md.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "shell/desktop_window.hpp"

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

// Runs an async function body in the page and answers its value as JSON; `step` names it in a failure.
json in_page(WebKitWebView* view, std::string_view step, const std::string& body) {
  struct Outcome {
    bool done = false;
    std::string json_text;
    std::string error;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<Outcome*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          out->error = error ? error->message : "no value";
          g_clear_error(&error);
        } else {
          char* text = jsc_value_to_json(value, 0);
          out->json_text = text ? text : "null";
          g_free(text);
          g_object_unref(value);
        }
        out->done = true;
      },
      &outcome);
  while (!outcome.done) g_main_context_iteration(nullptr, TRUE);
  if (!outcome.error.empty()) abort_run(fmt::format("in the page, {}: {}", step, outcome.error));
  return json::parse(outcome.json_text);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) abort_run("no display: run under xvfb-run");
  ScratchData scratch;
  setenv("XDG_DATA_HOME", scratch.xdg_data_home().c_str(), 1);
  chosen_file = (scratch.xdg_data_home() / "divan.txt").string();
  std::ofstream(chosen_file, std::ios::binary) << divan(0, 100, TEXT_BYTES);
  std::string measure;
  {
    std::ifstream in(VELMORA_BENCH_PAGE_SCRIPT, std::ios::binary);
    measure.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  auto* context = new AppContext;
  context->paths = PathResolver::from_environment();
  auto* runner = new CommandRunner(*context);
  const MainWindow main = create_main_window(*runner, context->paths);
  g_signal_connect(main.view, "run-file-chooser", G_CALLBACK(choose_file), nullptr);
  bool loaded = false;
  g_signal_connect(main.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                   }),
                   &loaded);
  gtk_widget_show_all(GTK_WIDGET(main.window));
  while (!loaded) g_main_context_iteration(nullptr, TRUE);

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
