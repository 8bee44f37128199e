// Drives the real window in-process: geometry, the page from the embedded files, calls through the
// bridge as the page makes them, and the link opener. Needs an X display (run under xvfb-run).
#include "shell/desktop_window.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "reports/calc_jafr.hpp"
#include "shell/window_config.hpp"

namespace velmora {
namespace {

using nlohmann::json;

std::vector<std::string> opened_urls;
void record_url(GtkWindow*, const char* uri) { opened_urls.emplace_back(uri); }

template <typename Done>
bool pump_until(Done done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void pump_for(int ms) {
  pump_until([] { return false; }, ms);
}

struct JsOutcome {
  bool done = false;
  json value;
  std::string error;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto data = std::filesystem::temp_directory_path() / ("velmora-desktop-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display: run under xvfb-run";
    context = new AppContext;
    context->paths = PathResolver::from_environment();
    runner = new CommandRunner(*context);
    main = create_main_window(*runner, record_url);
    bool loaded = false;
    g_signal_connect(main.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                     }),
                     &loaded);
    gtk_widget_show_all(GTK_WIDGET(main.window));
    ASSERT_TRUE(pump_until([&] { return loaded; }, 30000)) << "the page did not load";
    g_signal_handlers_disconnect_by_data(main.view, &loaded);
  }

  void SetUp() override { ASSERT_NE(main.view, nullptr) << "the window could not be set up"; }

  // Runs an async function body in the page and waits for its promise.
  static JsOutcome call_js(const std::string& body) {
    JsOutcome outcome;
    webkit_web_view_call_async_javascript_function(
        main.view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<JsOutcome*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
          if (value == nullptr) {
            out->error = error ? error->message : "no value";
            g_clear_error(&error);
          } else {
            char* text = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
            out->value = text ? json::parse(text) : json();
            g_free(text);
            g_object_unref(value);
          }
          out->done = true;
        },
        &outcome);
    EXPECT_TRUE(pump_until([&] { return outcome.done; }, 60000)) << body;
    return outcome;
  }

  static std::string invoke_js(const std::string& cmd, const json& args) {
    return "return await window.webkit.messageHandlers.invoke.postMessage({cmd: " + json(cmd).dump() +
           ", args: " + args.dump() + "});";
  }

  static inline AppContext* context = nullptr;
  static inline CommandRunner* runner = nullptr;
  static inline MainWindow main{};
};

TEST_F(WindowTest, OpensAt1100x800AndRefusesToShrinkBelow340x480) {
  EXPECT_STREQ(gtk_window_get_title(main.window), std::string(window_config::TITLE).c_str());
  int width = 0, height = 0;
  gtk_window_get_size(main.window, &width, &height);
  EXPECT_EQ(width, 1100);
  EXPECT_EQ(height, 800);
  EXPECT_TRUE(gtk_window_get_resizable(main.window));

  gtk_window_resize(main.window, 100, 100);
  pump_for(500);
  gtk_window_get_size(main.window, &width, &height);
  EXPECT_EQ(width, 340);
  EXPECT_EQ(height, 480);

  gtk_window_resize(main.window, 1100, 800);
  pump_for(500);
  gtk_window_get_size(main.window, &width, &height);
  EXPECT_EQ(width, 1100);
  EXPECT_EQ(height, 800);
}

TEST_F(WindowTest, PageComesFromTheEmbeddedFiles) {
  EXPECT_STREQ(webkit_web_view_get_uri(main.view), std::string(window_config::ENTRY_URI).c_str());
  const JsOutcome page = call_js(R"(
    await document.fonts.load('16px Vazirmatn');
    const sheet = [...document.styleSheets].find(s => s.href && s.href.endsWith(')" VELMORA_UI_STYLES R"('));
    return {
      title: document.title,
      rules: sheet ? sheet.cssRules.length : 0,
      rendered: document.getElementById('app').children.length,
      font: document.fonts.check('16px Vazirmatn'),
    };)");
  ASSERT_TRUE(page.error.empty()) << page.error;
  EXPECT_EQ(page.value["title"], "🔮 ابجد و جفر");  // UTF-8 text read as UTF-8
  EXPECT_GT(page.value["rules"].get<int>(), 0);
  EXPECT_GT(page.value["rendered"].get<int>(), 0) << "the interface script did not run";
  EXPECT_EQ(page.value["font"], true);

  const JsOutcome missing = call_js(R"(
    try { await fetch('/assets/missing.js'); return 'loaded'; } catch (e) { return 'failed'; })");
  EXPECT_EQ(missing.value, "failed");
}

TEST_F(WindowTest, BridgeResolvesWithTheCommandsResult) {
  const JsOutcome result = call_js(invoke_js("calc_jafr", {{"input", "محمد"}}));
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.value, calc_jafr("محمد"));
}

TEST_F(WindowTest, BridgeRejectsWithExactlyTheErrorText) {
  const std::pair<std::string, const char*> cases[] = {
      {"{cmd: 'calc_jafrx', args: {}}", "Command calc_jafrx not found"},
      {"{cmd: 'calc_jafr', args: {}}", "command calc_jafr missing required key input"},
      {"{cmd: 'calc_jafr'}", "command calc_jafr missing required key input"},
      {"{cmd: 'calc_jafr', args: 'محمد'}",
       "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
  };
  for (const auto& [message, error] : cases) {
    SCOPED_TRACE(message);
    const JsOutcome outcome = call_js("try { await window.webkit.messageHandlers.invoke.postMessage(" + message +
                                      "); return 'resolved'; } catch (e) { return [e instanceof Error, e.message]; }");
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.value, json::array({true, error}));
  }
}

TEST_F(WindowTest, TaskCommandRepliesWhileTheWindowKeepsAnswering) {
  ASSERT_EQ(find_command("load_dictionary_v2")->runs_on, RunsOn::task);
  // Both settle: the task's reply comes back through the main loop, and the event-thread call
  // made after it does not wait for it.
  const JsOutcome outcome = call_js(R"(
    const bridge = window.webkit.messageHandlers.invoke;
    const settle = p => p.then(v => ['ok', v], e => ['error', e.message]);
    const load = settle(bridge.postMessage({cmd: 'load_dictionary_v2', args: {}}));
    const quick = await settle(bridge.postMessage({cmd: 'calc_jafr', args: {input: 'علی'}}));
    return [quick, await load];)");
  ASSERT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.value[0], json::array({"ok", calc_jafr("علی")}));
  EXPECT_EQ(outcome.value[1].size(), 2u);
  EXPECT_TRUE(outcome.value[1][1].is_string());
}

TEST_F(WindowTest, LinkOpenerFollowsTheClickRules) {
  struct Case {
    const char* why;
    const char* href;
    const char* target;
    const char* init;  // MouseEvent options
    bool cancelled_before;
    bool opened;
  };
  const Case cases[] = {
      {"blank target", "https://example.com/a", "_blank", "{}", false, true},
      {"ctrl", "http://example.com/", "", "{ctrlKey: true}", false, true},
      {"shift mailto", "mailto:someone@example.com", "", "{shiftKey: true}", false, true},
      {"tel", "tel:+982100000000", "_blank", "{}", false, true},
      {"alt held", "https://example.com/", "_blank", "{altKey: true}", false, false},
      {"meta held", "https://example.com/", "_blank", "{metaKey: true}", false, false},
      {"plain click", "https://example.com/", "", "{}", false, false},
      {"middle button", "https://example.com/", "_blank", "{button: 1}", false, false},
      {"other scheme", "ftp://example.com/", "_blank", "{}", false, false},
      {"empty address", "", "_blank", "{}", false, false},
      {"cancelled by the page", "https://example.com/", "_blank", "{}", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    opened_urls.clear();
    // The last listener stops the click in every case, so nothing navigates whatever the opener did.
    const std::string body = std::string(R"(
      const link = document.createElement('a');
      link.setAttribute('href', )") + json(c.href).dump() + R"();
      link.target = )" + json(c.target).dump() + R"(;
      const inner = document.createElement('span');
      link.appendChild(inner);
      document.body.appendChild(link);
      if ()" + (c.cancelled_before ? "true" : "false") + R"() link.addEventListener('click', e => e.preventDefault());
      let intercepted = null;
      const last = e => { intercepted = e.defaultPrevented; e.preventDefault(); };
      window.addEventListener('click', last);
      inner.dispatchEvent(new MouseEvent('click', Object.assign({bubbles: true, cancelable: true}, )" + c.init + R"()));
      window.removeEventListener('click', last);
      link.remove();
      return intercepted;)";
    const JsOutcome outcome = call_js(body);
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.value, c.opened || c.cancelled_before);
    pump_for(150);  // the opener's message travels asynchronously
    if (c.opened) {
      EXPECT_EQ(opened_urls, std::vector<std::string>{c.href});
    } else {
      EXPECT_TRUE(opened_urls.empty());
    }
  }
}

// (Scripts run through the test API count as user gestures, so the outside address may go to the
// opener here; what matters is that the window stays on its own page.)
TEST_F(WindowTest, NavigationAwayIsRefused) {
  call_js("location.href = 'https://example.com/'; return true;");
  pump_for(500);
  EXPECT_STREQ(webkit_web_view_get_uri(main.view), std::string(window_config::ENTRY_URI).c_str());
  const JsOutcome popup = call_js("return window.open('https://example.com/') === null;");
  EXPECT_EQ(popup.value, true);
  const JsOutcome still = call_js(invoke_js("calc_jafr", {{"input", "۷"}}));
  EXPECT_EQ(still.value, calc_jafr("۷"));
}

}  // namespace
}  // namespace velmora
