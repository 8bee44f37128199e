// Drives the real window in-process: geometry, the page from the embedded files, calls through the
// bridge and through the app's own scheme as the page makes them, and the link opener. Needs an X
// display (run under xvfb-run).
#include "shell/desktop_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "chronogram/find.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/compare_words.hpp"
#include "reports/wafq.hpp"
#include "shell/window_config.hpp"
#include "shell/window_settings.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

using nlohmann::json;

// Addresses the window asked to open, in order. record_url is handed to create_main_window as the
// opener, so no outside program starts. The list is shared by all tests, so a test clears it
// before the action it checks.
std::vector<std::string> opened_urls;
void record_url(GtkWindow*, const char* uri) { opened_urls.emplace_back(uri); }

// Runs the GLib main loop by hand until done() holds, and returns false once the time is up. Page
// loads, script results and bridge messages arrive through this loop, so a plain sleep would wait
// without receiving them.
template <typename Done>
bool pump_until(Done done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The call does not block when nothing is pending; the one-millisecond sleep then keeps the
    // wait from using a full core while the deadline is still checked.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// A condition that stays false makes this run for the full time. It serves where there is no
// signal to wait for, as after a resize or when nothing is expected to happen.
void pump_for(int ms) {
  pump_until([] { return false; }, ms);
}

// Key presses and wheel turns as GDK would deliver them, with the key's place taken from the keymap.
void send_key(GtkWidget* target, guint keyval, guint state = GDK_CONTROL_MASK) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference to the event's window, so the event has to own one. The
  // target must be realized already, since before that it has no GdkWindow.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(target)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyval;
  GdkDisplay* display = gtk_widget_get_display(target);
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  // Several keys may produce one keyval and the first is taken. If the keymap has none, the code
  // and group stay zero and only the keyval identifies the key.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n) && n > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  // Delivery is synchronous: the handlers have run when this returns, so the zoom test can read
  // the new level at once.
  gtk_widget_event(target, event);
  gdk_event_free(event);
}

// The wheel counterpart of send_key, with the pointer as its device. The direction is a discrete
// step, so one call stands for one notch.
void send_wheel(GtkWidget* target, GdkScrollDirection direction, guint state = GDK_CONTROL_MASK) {
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(target)));
  event->scroll.send_event = TRUE;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.direction = direction;
  event->scroll.state = state;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(target))));
  gtk_widget_event(target, event);
  gdk_event_free(event);
}

// Where call_js's callback leaves its answer. done ends the wait; after that error is empty on
// success, and value is JSON null when the script returned undefined.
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
    // Has to come before the paths are read from the environment, so that the settings, exports
    // and word list of these tests stay out of the user's own data folder. The process id keeps
    // parallel runs apart.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A failed ASSERT leaves this function early with main.view still null, which SetUp then
    // reports for each test instead of letting it use a null view.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display: run under xvfb-run";
    context = new AppContext;
    context->paths = PathResolver::from_environment();
    runner = new CommandRunner(*context);
    main = create_main_window(*runner, context->paths, record_url);
    bool loaded = false;
    // Connected before the loop runs, so the finished event cannot be missed. The unary plus turns
    // the lambda into the plain function pointer that G_CALLBACK needs.
    g_signal_connect(main.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                     }),
                     &loaded);
    gtk_widget_show_all(GTK_WIDGET(main.window));
    ASSERT_TRUE(pump_until([&] { return loaded; }, 30000)) << "the page did not load";
    // loaded is a local variable; a handler left connected would write to it on a later load,
    // after this function has returned.
    g_signal_handlers_disconnect_by_data(main.view, &loaded);
  }

  void SetUp() override { ASSERT_NE(main.view, nullptr) << "the window could not be set up"; }

  // Runs an async function body in the page and waits for its promise.
  static JsOutcome call_js(const std::string& body, WebKitWebView* view = main.view) {
    JsOutcome outcome;
    webkit_web_view_call_async_javascript_function(
        view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<JsOutcome*>(data);
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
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

  // Builds the same message the page sends. Both parts go through dump, which quotes and escapes
  // them, so Persian text and quotation marks are valid inside the script.
  static std::string invoke_js(const std::string& cmd, const json& args) {
    return "return await window.webkit.messageHandlers.invoke.postMessage({cmd: " + json(cmd).dump() +
           ", args: " + args.dump() + "});";
  }

  // The envelope a fetch to the app's own scheme answers, or "refused" when the fetch itself fails.
  static json post_js(const std::string& path, const std::string& init, WebKitWebView* view = main.view) {
    const JsOutcome outcome = call_js("let r; try { r = await fetch(" + json(path).dump() + ", " + init +
                                          "); } catch (e) { return 'refused'; } return await r.json();",
                                      view);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    return outcome.value;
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
  // The resize is only a request: the new size comes back as events from the display, so the loop
  // has to run before the size is read again.
  pump_for(500);
  gtk_window_get_size(main.window, &width, &height);
  // The request was 100 by 100, so these numbers can only come from the window's minimum size.
  EXPECT_EQ(width, 340);
  EXPECT_EQ(height, 480);

  // Returns the shared window to its opening size for the tests that follow, and shows that the
  // minimum does not stop it from growing back.
  gtk_window_resize(main.window, 1100, 800);
  pump_for(500);
  gtk_window_get_size(main.window, &width, &height);
  EXPECT_EQ(width, 1100);
  EXPECT_EQ(height, 800);
}

TEST_F(WindowTest, PageComesFromTheEmbeddedFiles) {
  EXPECT_STREQ(webkit_web_view_get_uri(main.view), std::string(window_config::ENTRY_URI).c_str());
  // Collects several signs in one script: a stylesheet with rules was parsed as CSS, children
  // under app mean the interface script ran, and the font check holds only once Vazirmatn is
  // usable. VELMORA_UI_STYLES is a string literal joined into the script at compile time.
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

  // A path with no embedded file has to make fetch reject. An ordinary 404 response would resolve
  // and give 'loaded'.
  const JsOutcome missing = call_js(R"(
    try { await fetch('/assets/missing.js'); return 'loaded'; } catch (e) { return 'failed'; })");
  EXPECT_EQ(missing.value, "failed");
}

TEST_F(WindowTest, BridgeResolvesWithTheCommandsResult) {
  const JsOutcome result = call_js(invoke_js("calc_jafr", {{"input", "محمد"}}));
  ASSERT_TRUE(result.error.empty()) << result.error;
  // Compares the whole envelope with a direct call of the report function, so both the wrapping
  // and the Persian text are checked across the bridge.
  EXPECT_EQ(result.value, (json{{"ok", true}, {"value", calc_jafr("محمد")}}));
}

// Structured results reach the page as objects, not as text to parse again.
TEST_F(WindowTest, BridgeResolvesStructuredResultsAsObjects) {
  const JsOutcome squares = call_js(invoke_js("wafq", {{"input", "محمد"}}));
  ASSERT_TRUE(squares.error.empty()) << squares.error;
  // Comparing parsed JSON fails if the report arrives as a string holding JSON, because a string
  // is not equal to an object.
  EXPECT_EQ(squares.value["value"], wafq("محمد").value());
  const JsOutcome table = call_js(invoke_js("compare_words", {{"input", "محمد\nشمس"}}));
  ASSERT_TRUE(table.error.empty()) << table.error;
  EXPECT_EQ(table.value["value"], compare_words("محمد\nشمس").value());
}

// A rejection reaches the page as the envelope, so the page decides by its code.
TEST_F(WindowTest, BridgeAnswersRejectionsWithTheirCodeAndText) {
  const std::tuple<std::string, const char*, const char*> cases[] = {
      {"{cmd: 'calc_jafrx', args: {}}", "not_found", "Command calc_jafrx not found"},
      {"{cmd: 'calc_jafr', args: {}}", "bad_argument", "command calc_jafr missing required key input"},
      {"{cmd: 'calc_jafr'}", "bad_argument", "command calc_jafr missing required key input"},
      {"{cmd: 'calc_jafr', args: 'محمد'}", "bad_argument",
       "command calc_jafr expected a value for key input but the IPC call used a bytes payload"},
      {"{cmd: 'ham_abjad', args: {word: 'محمد'}}", "not_loaded", "دیکشنری بارگذاری نشده است."},
      {"'calc_jafr'", "bad_argument", "invoke expects a message of the form {cmd, args}"},
  };
  for (const auto& [message, code, error] : cases) {
    SCOPED_TRACE(message);
    const JsOutcome outcome =
        call_js("return await window.webkit.messageHandlers.invoke.postMessage(" + message + ");");
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.value, (json{{"ok", false}, {"code", code}, {"error", error}}));
  }
}

// The page sends a file's text as the request's bytes after a line of the other arguments, as an
// ArrayBuffer; the answer is the one the bridge gives for the same text inside its arguments.
TEST_F(WindowTest, SchemeInvokeTakesTheTextAsTheBytesAfterTheArgumentsLine) {
  // Longer than the first read, so the body is read in more than one piece.
  std::string poem = "گفت «\"سخن\"» با \\ دل\tشب آمد و رفت\r\n";
  for (int i = 0; i < 10000; ++i) poem += "دل من\tجان من\n";
  poem += "بجو تاریخش از خاک مصلی\tکه گل روید\n";
  const json through_bridge =
      call_js(invoke_js("chronogram_find", {{"text", poem}, {"year", "791"}, {"maxWords", 3}})).value;
  const std::string parts = "[JSON.stringify({year: '791', maxWords: 3}), '\\n', " + json(poem).dump() + "]";
  const json through_body = post_js("/invoke/chronogram_find",
                                    "{method: 'POST', headers: {'X-Velmora-Text': 'text'}, "
                                    "body: await new Blob(" +
                                        parts + ").arrayBuffer()}");
  EXPECT_EQ(through_body, through_bridge);
  ASSERT_EQ(through_body["ok"], true) << through_body.dump();
  const json& hits = through_body["value"]["hits"];
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const json& hit) { return hit["text"] == "خاک مصلی"; }))
      << hits.dump();
}

TEST_F(WindowTest, SchemeInvokeAnswersEveryBodyWithTheEnvelope) {
  struct Case {
    const char* why;
    std::string command;
    std::string init;    // the fetch's options
    std::string bridge;  // the same call through the bridge, whose answer is expected; or none
    json expected;
  };
  const Case cases[] = {
      {"JSON arguments without the header",
       "calc_jafr",
       R"({method: 'POST', body: JSON.stringify({input: 'محمد'})})",
       "{cmd: 'calc_jafr', args: {input: 'محمد'}}",
       {}},
      {"a body that is not JSON goes on as bytes",
       "calc_jafr",
       "{method: 'POST', body: 'محمد'}",
       "{cmd: 'calc_jafr', args: 'محمد'}",
       {}},
      {"an unknown command", "calc_jafrx", "{method: 'POST', body: '{}'}", "{cmd: 'calc_jafrx', args: {}}", {}},
      {"a text in Windows-1256",
       "chronogram_find",
       R"({method: 'POST', headers: {'X-Velmora-Text': 'text'},
          body: new Uint8Array([...new TextEncoder().encode('{"year": "791"}\n'),
                                0xCE, 0xC7, 0xDF, 0x20, 0xE3, 0xD5, 0xE1, 0xED])})",
       "{cmd: 'chronogram_find', args: {year: '791', text: 'خاك مصلي'}}",
       {}},
      {"a text body without its arguments line",
       "chronogram_find",
       "{method: 'POST', headers: {'X-Velmora-Text': 'text'}, body: 'خاک مصلی'}",
       "",
       {{"ok", false}, {"code", "bad_argument"}, {"error", "a text body starts with a line of JSON arguments"}}},
      {"no body at all",
       "calc_jafr",
       "{method: 'POST'}",
       "",
       {{"ok", false}, {"code", "bad_argument"}, {"error", "the request arrived without a body"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const json expected =
        c.bridge.empty()
            ? c.expected
            : call_js("return await window.webkit.messageHandlers.invoke.postMessage(" + c.bridge + ");").value;
    EXPECT_EQ(post_js("/invoke/" + c.command, c.init), expected);
  }
}

// A file is only read, and a POST runs a command only at /invoke/COMMAND from the window's own view.
TEST_F(WindowTest, SchemeRunsNothingElse) {
  const std::pair<const char*, const char*> requests[] = {
      {"/index.html", "POST"},      {"/other", "POST"}, {"/invoke/", "POST"}, {"/invoke/calc_jafr/more", "POST"},
      {"/invoke/calc_jafr", "GET"},
  };
  for (const auto& [path, method] : requests) {
    SCOPED_TRACE(std::string(method) + " " + path);
    const std::string body = std::string(method) == "POST" ? ", body: JSON.stringify({input: 'محمد'})" : "";
    EXPECT_EQ(post_js(path, std::string("{method: '") + method + "'" + body + "}"), "refused");
  }
  const std::string call = "{method: 'POST', body: JSON.stringify({input: '۷'})}";
  EXPECT_EQ(post_js("/invoke/calc_jafr", call), (json{{"ok", true}, {"value", calc_jafr("۷")}}));

  // A view of the same engine that is not the window's, even on a page of ours, runs nothing.
  auto* other = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_related_view(main.view)));
  bool loaded = false;
  g_signal_connect(other, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                   }),
                   &loaded);
  webkit_web_view_load_html(other, "<p></p>", std::string(window_config::ENTRY_URI).c_str());
  ASSERT_TRUE(pump_until([&] { return loaded; }, 10000));
  EXPECT_EQ(post_js("/invoke/calc_jafr", call, other), "refused");
  g_signal_handlers_disconnect_by_data(other, &loaded);
  g_object_unref(other);
}

// The chronogram tab as a person uses it: a file opened in the page is searched through the window's
// own scheme, its bytes after the arguments' line and its byte-order mark left out. (A Blob body there
// would bring the whole window down.)
TEST_F(WindowTest, ChronogramTabSearchesAnOpenedFile) {
  const std::string poem = "چو در منزل گزید آن یار جانی\tبجو تاریخش از خاک مصلی\nدلم در کوی یار\n";
  const JsOutcome shown = call_js(R"(
    const until = async (ready) => {
      for (let i = 0; i < 400 && !ready(); i += 1) await new Promise(r => setTimeout(r, 50));
      return ready();
    };
    document.querySelector('.tab[data-tab="chrono"]').click();
    await until(() => document.querySelector('.chrono-tool[data-tool="find"]'));
    document.querySelector('.chrono-tool[data-tool="find"]').click();
    const chosen = new DataTransfer();
    chosen.items.add(new File(['\uFEFF' + )" +
                                  json(poem).dump() + R"(], 'دیوان.txt', {type: 'text/plain'}));
    const input = document.getElementById('ch-file');
    input.files = chosen.files;
    input.dispatchEvent(new Event('change', {bubbles: true}));
    if (!await until(() => document.querySelector('.chrono-file'))) return 'the file was not opened';
    const year = document.getElementById('ch-year');
    year.value = '791';
    year.dispatchEvent(new Event('input', {bubbles: true}));
    const sent = [];
    const fetchAsBefore = window.fetch;
    window.fetch = (url, init) => {
      sent.push([String(url), init.headers['X-Velmora-Text'], init.body instanceof ArrayBuffer]);
      return fetchAsBefore(url, init);
    };
    document.getElementById('ch-find').click();
    const pane = '.chrono-pane:not([hidden])';
    const answered = await until(() => document.querySelector(`${pane} .chrono-table, ${pane} .inline-error`));
    window.fetch = fetchAsBefore;
    if (!answered) return 'no answer';
    return {sent, rows: [...document.querySelectorAll(`${pane} .chrono-table tbody tr`)].map(
      tr => [tr.cells[0].textContent, tr.querySelector('.chrono-text').textContent])};)");
  ASSERT_TRUE(shown.error.empty()) << shown.error;
  EXPECT_EQ(shown.value["sent"], json::parse(R"([["/invoke/chronogram_find", "text", true]])"));
  ChronogramSearch search;
  search.year = 791;
  const json expected = chronogram_find(poem, search, default_compiled_rules()).value();
  const json& rows = shown.value["rows"];
  ASSERT_EQ(rows.size(), expected["hits"].size()) << shown.value.dump();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][1], expected["hits"][i]["text"]) << i;
  }
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const json& row) { return row[1] == "خاک مصلی"; }));
}

// At the window's own size, a run made while the page is scrolled past the last answer brings the new one into
// sight, as the window's first screen holds it.
TEST_F(WindowTest, AnswerOfARunIsBroughtIntoSightAtTheDefaultSize) {
  const JsOutcome shown = call_js(R"(
    const until = async (ready) => {
      for (let i = 0; i < 400 && !ready(); i += 1) await new Promise(r => setTimeout(r, 50));
      return ready();
    };
    const run = async (word) => {
      const before = document.querySelector('pre.output[data-report]')?.dataset.report;
      const field = document.getElementById('c-input');
      field.value = word;
      field.dispatchEvent(new Event('input', {bubbles: true}));
      document.getElementById('c-run').click();
      return until(() => {
        const box = document.querySelector('pre.output[data-report]');
        return box && box.dataset.report !== before && !document.getElementById('c-run').disabled;
      });
    };
    document.querySelector('.tab[data-tab="calc"]').click();
    await until(() => document.getElementById('c-input'));
    if (!await run('محمد')) return 'no first answer';
    // To the report's end, as reading it takes the reader.
    const content = document.querySelector('.content');
    content.scrollTop = content.scrollHeight;
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    const answer = () => document.querySelector('.summary, .output-wrap').getBoundingClientRect().top;
    const scrolledPast = answer();
    if (!await run('علی')) return 'no second answer';
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    return {scrolledPast, top: answer(), height: window.innerHeight};)");
  ASSERT_TRUE(shown.error.empty()) << shown.error;
  ASSERT_TRUE(shown.value.is_object()) << shown.value.dump();
  EXPECT_LT(shown.value["scrolledPast"].get<double>(), 0) << "the page was not scrolled past the answer";
  EXPECT_GE(shown.value["top"].get<double>(), 0) << shown.value.dump();
  EXPECT_LT(shown.value["top"].get<double>(), shown.value["height"].get<double>() * 0.6) << shown.value.dump();
}

TEST_F(WindowTest, TaskCommandRepliesWhileTheWindowKeepsAnswering) {
  // The rest of the test means something only if this command runs as a task; on the event thread
  // the two calls would simply follow one another.
  ASSERT_EQ(find_command("load_dictionary_v2")->runs_on, RunsOn::task);
  // Both settle: the task's reply comes back through the main loop, and the event-thread call
  // made after it does not wait for it.
  const JsOutcome outcome = call_js(R"(
    const bridge = window.webkit.messageHandlers.invoke;
    const settle = p => p.then(v => v.ok ? ['ok', v.value] : ['error', v.error], e => ['error', e.message]);
    const load = settle(bridge.postMessage({cmd: 'load_dictionary_v2', args: {}}));
    const quick = await settle(bridge.postMessage({cmd: 'calc_jafr', args: {input: 'علی'}}));
    return [quick, await load];)");
  ASSERT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.value[0], json::array({"ok", calc_jafr("علی")}));
  // The load may succeed or fail depending on which files exist, and both are accepted. What
  // counts is that the promise settles to a pair holding a text.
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
      link.setAttribute('href', )") +
                             json(c.href).dump() + R"();
      link.target = )" + json(c.target).dump() +
                             R"(;
      const inner = document.createElement('span');
      link.appendChild(inner);
      document.body.appendChild(link);
      if ()" + (c.cancelled_before ? "true" : "false") +
                             R"() link.addEventListener('click', e => e.preventDefault());
      let intercepted = null;
      const last = e => { intercepted = e.defaultPrevented; e.preventDefault(); };
      window.addEventListener('click', last);
      inner.dispatchEvent(new MouseEvent('click', Object.assign({bubbles: true, cancelable: true}, )" +
                             c.init + R"()));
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

TEST_F(WindowTest, ZoomFollowsCtrlKeysAndWheelAndIsRememberedForTheNextStart) {
  const auto file = window_settings_file(context->paths);
  ASSERT_TRUE(file.has_value());
  GtkWidget* window = GTK_WIDGET(main.window);
  GtkWidget* view = GTK_WIDGET(main.view);
  const auto zoom = [] { return webkit_web_view_get_zoom_level(main.view); };
  ASSERT_EQ(zoom(), 1.0);

  struct Step {
    const char* what;
    std::function<void()> act;
    double zoom;
  };
  const Step steps[] = {
      {"Ctrl+plus", [&] { send_key(window, GDK_KEY_plus); }, 1.1},
      {"Ctrl+= (plus without Shift)", [&] { send_key(window, GDK_KEY_equal); }, 1.25},
      {"Ctrl+wheel down", [&] { send_wheel(view, GDK_SCROLL_DOWN); }, 1.1},
      {"Ctrl+minus", [&] { send_key(window, GDK_KEY_minus); }, 1.0},
      {"Ctrl+keypad minus", [&] { send_key(window, GDK_KEY_KP_Subtract); }, 0.9},
      {"Ctrl+wheel up", [&] { send_wheel(view, GDK_SCROLL_UP); }, 1.0},
      {"wheel without Ctrl", [&] { send_wheel(view, GDK_SCROLL_UP, 0); }, 1.0},
      {"minus without Ctrl", [&] { send_key(window, GDK_KEY_minus, 0); }, 1.0},
      {"Ctrl+wheel down twice",
       [&] {
         send_wheel(view, GDK_SCROLL_DOWN);
         send_wheel(view, GDK_SCROLL_DOWN);
       },
       0.8},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_DOUBLE_EQ(zoom(), step.zoom) << step.what;
  }
  EXPECT_DOUBLE_EQ(read_window_settings(*file).zoom, 0.8);

  // The next start opens at the remembered zoom; Ctrl+0 returns to the normal size there.
  const MainWindow next = create_main_window(*runner, context->paths, record_url);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(next.view), 0.8);
  gtk_widget_show_all(GTK_WIDGET(next.window));
  pump_for(200);
  send_key(GTK_WIDGET(next.window), GDK_KEY_0);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(next.view), 1.0);
  EXPECT_DOUBLE_EQ(read_window_settings(*file).zoom, 1.0);
  gtk_widget_destroy(GTK_WIDGET(next.window));
  webkit_web_view_set_zoom_level(main.view, 1.0);
}

TEST_F(WindowTest, ContextMenuKeepsOnlyTheReportActionsInPersian) {
  using Actions = std::vector<std::pair<WebKitContextMenuAction, std::string>>;
  // The item's label is only readable through its (deprecated) GtkAction.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const auto reduce = [](std::initializer_list<WebKitContextMenuAction> offered) {
    WebKitContextMenu* menu = webkit_context_menu_new();
    for (auto action : offered)
      webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
    keep_report_actions(menu);
    Actions kept;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
      auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
      kept.emplace_back(webkit_context_menu_item_get_stock_action(entry),
                        gtk_action_get_label(webkit_context_menu_item_get_action(entry)));
    }
    g_object_unref(menu);
    return kept;
  };
  G_GNUC_END_IGNORE_DEPRECATIONS
  EXPECT_EQ(reduce({WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                    WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD}),
            Actions{});
  EXPECT_EQ(reduce({WEBKIT_CONTEXT_MENU_ACTION_RELOAD, WEBKIT_CONTEXT_MENU_ACTION_COPY}),
            (Actions{{WEBKIT_CONTEXT_MENU_ACTION_COPY, "کپی"}}));
  EXPECT_EQ(
      reduce({WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
              WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}),
      (Actions{{WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "کپی نشانی پیوند"}}));
  EXPECT_EQ(reduce({WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
                    WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, WEBKIT_CONTEXT_MENU_ACTION_CUT,
                    WEBKIT_CONTEXT_MENU_ACTION_COPY}),
            (Actions{{WEBKIT_CONTEXT_MENU_ACTION_CUT, "بریدن"},
                     {WEBKIT_CONTEXT_MENU_ACTION_COPY, "کپی"},
                     {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "چسباندن"},
                     {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "انتخاب همه"}}));
}

TEST_F(WindowTest, CtrlPPrintsThroughWebKit) {
  int prints = 0;
  const gulong handler =
      g_signal_connect(main.view, "print", G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer count) {
                         ++*static_cast<int*>(count);
                         return TRUE;  // handled: no dialog under Xvfb
                       }),
                       &prints);
  send_key(GTK_WIDGET(main.window), GDK_KEY_p);
  EXPECT_TRUE(pump_until([&] { return prints == 1; }, 5000));
  // The print button beside a result takes the same path.
  const JsOutcome clicked = call_js(R"(
    document.querySelector('.tab[data-tab="jafr"]').click();
    const input = document.getElementById('j-input');
    input.value = '135';
    input.dispatchEvent(new Event('input'));
    document.getElementById('j-run').click();
    for (let i = 0; i < 100 && document.querySelector('.out-print').disabled; i += 1) await new Promise(r => setTimeout(r, 50));
    document.querySelector('.out-print').click();
    return true;)");
  ASSERT_TRUE(clicked.error.empty()) << clicked.error;
  EXPECT_TRUE(pump_until([&] { return prints == 2; }, 5000));
  g_signal_handler_disconnect(main.view, handler);
}

TEST_F(WindowTest, ExportsFolderGoesToTheSystemHandler) {
  opened_urls.clear();
  call_js("window.webkit.messageHandlers.openExportsFolder.postMessage(null); return true;");
  ASSERT_TRUE(pump_until([] { return !opened_urls.empty(); }, 5000));
  gchar* expected = g_filename_to_uri((context->paths.app_data_dir.value() / "exports").c_str(), nullptr, nullptr);
  EXPECT_EQ(opened_urls, std::vector<std::string>{expected});

  // The calculation tab's «پوشه ذخیره» does the same in the window, with no message in the page.
  opened_urls.clear();
  call_js(
      "document.querySelector('.tab[data-tab=\"calc\"]').click(); document.getElementById('show-exports-dir').click(); "
      "return true;");
  ASSERT_TRUE(pump_until([] { return !opened_urls.empty(); }, 5000));
  EXPECT_EQ(opened_urls, std::vector<std::string>{expected});
  EXPECT_EQ(call_js("return document.querySelectorAll('.modal').length;").value, 0);
  g_free(expected);
}

// WebKit once left the canvases at their default 300 pixels, a third of each box empty.
TEST_F(WindowTest, ChartsFillTheirBoxesAndFollowResizes) {
  const auto folder = context->paths.app_data_dir.value();
  std::filesystem::create_directories(folder);
  // Writes a word list of ten names and nouns where the load button will look for it. The
  // temporary stream closes at once, so the file is complete before the click.
  std::ofstream(folder / "words.txt") << "محمد\nعلی\nحسن\nحسین\nبحر\nحرب\nکتاب\nقلم\nدفتر\nزینب\n";
  // Through the page's own button, so the charts tab knows the list is there.
  const JsOutcome loaded = call_js(R"(
    document.getElementById('load-dict').click();
    for (let i = 0; i < 200 && !document.querySelector('.dot-ready'); i += 1) await new Promise(r => setTimeout(r, 50));
    return document.querySelector('.dot-ready') !== null;)");
  // The charts are drawn from the loaded list, so without it the measurements below would say
  // nothing about their size.
  ASSERT_EQ(loaded.value, true) << loaded.error;

  // Width of each canvas as a share of its box, once Chart.js has drawn all four.
  const std::string measure = R"(
    const ids = ['chart-letters', 'chart-abjad', 'chart-tabaye', 'chart-length'];
    for (let i = 0; i < 100; i += 1) {
      await new Promise(r => setTimeout(r, 50));
      const drawn = ids.every(id => document.getElementById(id)?.style.width);
      if (drawn) break;
    }
    await new Promise(r => setTimeout(r, 300));
    return ids.map(id => {
      const canvas = document.getElementById(id);
      return Math.round(100 * canvas.getBoundingClientRect().width / canvas.parentElement.clientWidth);
    });)";
  // The canvases are measured only after their tab is open, because a hidden box has no width to
  // compare with.
  call_js("document.querySelector('.tab[data-tab=\"chart\"]').click(); return true;");
  const JsOutcome wide = call_js(measure);
  ASSERT_TRUE(wide.error.empty()) << wide.error;
  // A share is a percentage of the box: a canvas 300 pixels wide in a box of 900 gives 33 and
  // fails, while 98 leaves room for rounding.
  for (const auto& share : wide.value) EXPECT_GE(share.get<int>(), 98) << wide.value.dump();

  // Shrinks first and then widens past the opening size, since a canvas can follow one direction
  // and stick in the other. The pause lets the new size reach the page and the charts redraw.
  gtk_window_resize(main.window, 800, 800);
  pump_for(600);
  const JsOutcome narrow = call_js(measure);
  for (const auto& share : narrow.value) EXPECT_GE(share.get<int>(), 98) << "after shrinking: " << narrow.value.dump();
  gtk_window_resize(main.window, 1300, 800);
  pump_for(600);
  const JsOutcome wider = call_js(measure);
  for (const auto& share : wider.value) EXPECT_GE(share.get<int>(), 98) << "after widening: " << wider.value.dump();
  // The upper bound catches a canvas that has outgrown its box, which the lower bound alone would
  // accept. One percent is left for rounding.
  for (const auto& share : wider.value) EXPECT_LE(share.get<int>(), 101) << "after widening: " << wider.value.dump();

  gtk_window_resize(main.window, 1100, 800);
  pump_for(300);
  // Leaves the charts tab, so later tests do not run with four charts reacting in the shared page.
  call_js("document.querySelector('.tab[data-tab=\"search\"]').click(); return true;");
}

// (Scripts run through the test API count as user gestures, so the outside address may go to the
// opener here; what matters is that the window stays on its own page.)
TEST_F(WindowTest, NavigationAwayIsRefused) {
  call_js("location.href = 'https://example.com/'; return true;");
  // Gives the refused navigation time to show an effect; read at once, the address would still be
  // the old one in any case.
  pump_for(500);
  EXPECT_STREQ(webkit_web_view_get_uri(main.view), std::string(window_config::ENTRY_URI).c_str());
  // window.open returns null when no new view is created, so no second page appears beside the
  // application's own.
  const JsOutcome popup = call_js("return window.open('https://example.com/') === null;");
  EXPECT_EQ(popup.value, true);
  // A command still answers after both attempts, so the page kept its scripts and its bridge and
  // not just its address.
  const JsOutcome still = call_js(invoke_js("calc_jafr", {{"input", "۷"}}));
  EXPECT_EQ(still.value["value"], calc_jafr("۷"));
}

}  // namespace
}  // namespace velmora
