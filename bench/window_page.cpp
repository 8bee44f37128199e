#include "window_page.hpp"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "bench_support.hpp"

namespace velmora::bench {

MainWindow open_loaded_window(CommandRunner& runner, const PathResolver& paths) {
  const MainWindow main = create_main_window(runner, paths);
  bool loaded = false;
  const gulong handler =
      g_signal_connect(main.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                         if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                       }),
                       &loaded);
  gtk_widget_show_all(GTK_WIDGET(main.window));
  while (!loaded) g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(main.view, handler);
  return main;
}

nlohmann::json in_page(WebKitWebView* view, std::string_view step, const std::string& body) {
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
  return nlohmann::json::parse(outcome.json_text);
}

std::string read_script(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) abort_run(fmt::format("cannot read {}", path));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::bench
