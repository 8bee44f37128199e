// GTK and WebKit glue only: scheme handler (files and POST /invoke/), bridge transport, link and
// navigation policy, window set-up.
#include "shell/desktop_window.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/envelope.hpp"
#include "app/text_body.hpp"
#include "app/untrusted_json.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/link_opener.hpp"
#include "shell/window_config.hpp"
#include "shell/window_settings.hpp"

namespace velmora {
namespace {

constexpr const char* JSON_MEDIA = "application/json";
// The scheme handler serves every view of the shared context; ours carry the runner, which outlives them.
constexpr const char* RUNNER_KEY = "velmora-runner";

// The stream owns the text until WebKit has sent it.
void finish_with(WebKitURISchemeRequest* request, std::string text, const char* media) {
  const gsize size = text.size();
  auto* body = new std::string(std::move(text));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), size, [](gpointer data) { delete static_cast<std::string*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), media);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  GError* error = g_error_new(G_IO_ERROR, code, "%s", message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve_file(WebKitURISchemeRequest* request, const char* path) {
  auto asset = find_asset(path);
  if (!asset) return finish_with_error(request, G_IO_ERROR_NOT_FOUND, asset_not_found_message(path));
  // WebKit wants the bare media type here; the pages declare UTF-8 themselves.
  const std::string_view type = asset->content_type;
  finish_with(request, std::move(asset->body), std::string(type.substr(0, type.find(';'))).c_str());
}

// WebKit gives no stream for an empty body (nor for a Blob sent by XHR). The bytes are in memory already
// (a page cannot upload a stream), so reading does not wait; they go straight into the string, which
// doubles as it fills.
Result<std::string> read_body(GInputStream* stream) {
  if (stream == nullptr) return failure(ErrorCode::bad_argument, "the request arrived without a body");
  std::string body;
  std::size_t filled = 0;
  do {
    body.resize(std::max(body.size() * 2, std::size_t{1} << 16));
    gsize read = 0;
    GError* error = nullptr;
    if (!g_input_stream_read_all(stream, body.data() + filled, body.size() - filled, &read, nullptr, &error)) {
      // The page shows an io failure's text as it stands: the user's words here, WebKit's on the terminal.
      std::cerr << "[window] the request's body could not be read: " << error->message << "\n";
      g_error_free(error);
      return failure(ErrorCode::io, "متنی که فرستاده شد به برنامه نرسید؛ دوباره امتحان کن.");
    }
    filled += read;
  } while (filled == body.size());
  body.resize(filled);
  return body;
}

// A scheme request waiting for its command; holds a ref on the request until answered on the main thread.
struct PendingRequest {
  WebKitURISchemeRequest* request;
  InvokeResult result;
};

gboolean deliver_answer(gpointer data) {
  auto* pending = static_cast<PendingRequest*>(data);
  finish_with(pending->request, envelope_text(pending->result), JSON_MEDIA);
  g_object_unref(pending->request);
  delete pending;
  return G_SOURCE_REMOVE;
}

// POST /invoke/COMMAND, for a call whose text the page holds as a file: it travels as bytes, not
// inside a JS string. Only the application's own pages may call.
void serve_invoke(WebKitURISchemeRequest* request, const char* path) {
  constexpr std::string_view INVOKE = "/invoke/";
  const std::string_view url(path);
  const std::string command(url.starts_with(INVOKE) ? url.substr(INVOKE.size()) : std::string_view());
  if (command.empty() || command.find('/') != std::string::npos) {
    return finish_with_error(request, G_IO_ERROR_NOT_FOUND, asset_not_found_message(path));
  }
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  auto* runner = view ? static_cast<CommandRunner*>(g_object_get_data(G_OBJECT(view), RUNNER_KEY)) : nullptr;
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  if (runner == nullptr || page == nullptr || !is_own_address(page)) {
    return finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED,
                             "invoke is only available to the application's own pages");
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* text_key = headers ? soup_message_headers_get_one(headers, TEXT_ARGUMENT_HEADER) : nullptr;
  // The page must never send a Blob or File as the body: WebKit 2.50 crashes the app resolving it here.
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  Result<std::string> body = read_body(stream);
  if (stream != nullptr) g_object_unref(stream);
  if (!body) return finish_with(request, envelope_text(body.failure()), JSON_MEDIA);
  Result<nlohmann::json> args = request_arguments(std::move(body).value(), text_key ? text_key : "");
  if (!args) return finish_with(request, envelope_text(args.failure()), JSON_MEDIA);
  auto* pending = new PendingRequest{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), nlohmann::json()};
  // As for the bridge: a task row answers from a worker, and the request is finished on the main thread.
  runner->run(command, std::move(args).value(), [pending](InvokeResult result) {
    pending->result = std::move(result);
    g_main_context_invoke(nullptr, deliver_answer, pending);
  });
}

void serve_scheme(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method != nullptr && std::string_view(method) == "POST") return serve_invoke(request, path ? path : "");
  serve_file(request, path ? path : "");
}

// A reply the page is waiting for; touched only on the main thread.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  InvokeResult result;
};

// Every answer, a rejection included, reaches the page as the envelope, so the page reads the code.
void reply_with(WebKitScriptMessageReply* reply, JSCContext* context, const InvokeResult& result) {
  JSCValue* value = jsc_value_new_from_json(context, envelope_text(result).c_str());
  if (value != nullptr) {
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(reply, "the result could not be handed to the page");
  }
}

gboolean deliver_reply(gpointer data) {
  auto* pending = static_cast<PendingReply*>(data);
  reply_with(pending->reply, pending->context, pending->result);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->context);
  delete pending;
  return G_SOURCE_REMOVE;
}

struct Bridge {
  CommandRunner* runner;
  WebKitWebView* view;
  GtkWindow* window;
  UrlOpener opener;
  std::optional<std::filesystem::path> settings_file;
};

gboolean on_invoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  const char* page = webkit_web_view_get_uri(bridge->view);
  if (page == nullptr || !is_own_address(page)) {
    webkit_script_message_reply_return_error_message(reply, "invoke is only available to the application's own pages");
    return TRUE;
  }
  char* text = jsc_value_to_json(message, 0);
  const Result<nlohmann::json> json = parse_untrusted_json(text ? text : "null");
  g_free(text);
  JSCContext* context = jsc_value_get_context(message);
  if (!json) {
    reply_with(reply, context, json.failure());
    return TRUE;
  }
  const auto parsed = parse_invoke_message(json.value());
  if (!parsed) {
    reply_with(reply, context, failure(ErrorCode::bad_argument, "invoke expects a message of the form {cmd, args}"));
    return TRUE;
  }
  auto* pending =
      new PendingReply{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context)), nlohmann::json()};
  // Event-thread rows call back at once on this thread; task rows from a worker. Either way the reply
  // goes out on the main thread, which owns the default context.
  bridge->runner->run(parsed->cmd, parsed->args, [pending](InvokeResult result) {
    pending->result = std::move(result);
    g_main_context_invoke(nullptr, deliver_reply, pending);
  });
  return TRUE;
}

void open_external(const Bridge& bridge, const char* uri) {
  if (uri != nullptr && is_external_address(uri)) bridge.opener(bridge.window, uri);
}

void on_open_url(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  const char* page = webkit_web_view_get_uri(bridge->view);
  if (page == nullptr || !is_own_address(page)) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  char* uri = jsc_value_to_string(value);
  open_external(*bridge, uri);
  g_free(uri);
}

// The exports folder goes to the file manager through the same system handler as outside links; the
// folder is the one `exports_dir` names, never a path the page supplies.
void on_open_exports_folder(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  const char* page = webkit_web_view_get_uri(bridge->view);
  if (page == nullptr || !is_own_address(page)) return;
  bridge->runner->run("exports_dir", nlohmann::json::object(), [bridge](InvokeResult result) {
    if (!result.ok() || !result.value().is_string()) return;
    gchar* uri = g_filename_to_uri(result.value().get<std::string>().c_str(), nullptr, nullptr);
    if (uri != nullptr) bridge->opener(bridge->window, uri);
    g_free(uri);
  });
}

void set_zoom(const Bridge& bridge, double zoom) {
  webkit_web_view_set_zoom_level(bridge.view, zoom);
  if (bridge.settings_file) write_window_settings(*bridge.settings_file, WindowSettings{zoom});
}

void change_zoom(const Bridge& bridge, int direction) {
  set_zoom(bridge, next_zoom(webkit_web_view_get_zoom_level(bridge.view), direction));
}

// Shortcuts follow the key's place on the keyboard, so they work with a Persian layout active too.
guint latin_keyval(const GdkEventKey* event) {
  guint keyval = event->keyval;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(event->state), 0,
                                      &keyval, nullptr, nullptr, nullptr);
  return keyval;
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
  const auto& bridge = *static_cast<Bridge*>(data);
  switch (latin_keyval(event)) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add: change_zoom(bridge, +1); return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract: change_zoom(bridge, -1); return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0: set_zoom(bridge, 1.0); return TRUE;
    case GDK_KEY_p:
    case GDK_KEY_P:
      // Through the page, so the shortcut and the page's print button share one path: the view's
      // print signal, whose default is WebKit's print operation with the page's print style sheet.
      webkit_web_view_evaluate_javascript(bridge.view, "window.print()", -1, nullptr, nullptr, nullptr, nullptr,
                                          nullptr);
      return TRUE;
    default: return FALSE;
  }
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
  const auto& bridge = *static_cast<Bridge*>(data);
  double dy = 0;
  if (event->direction == GDK_SCROLL_UP) dy = -1;
  if (event->direction == GDK_SCROLL_DOWN) dy = 1;
  if (event->direction == GDK_SCROLL_SMOOTH) dy = event->delta_y;
  if (dy != 0) change_zoom(bridge, dy < 0 ? +1 : -1);
  return TRUE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  keep_report_actions(menu);
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: no menu at all
}

// The window shows only our pages: anything else is refused, and a link a person followed to an
// outside address opens in the system's handler instead.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* bridge = static_cast<Bridge*>(data);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri != nullptr && is_own_address(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (webkit_navigation_action_is_user_gesture(action)) open_external(*bridge, uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

WebKitWebContext* shared_web_context() {
  // One context for the process, with the scheme registered before any load. Ephemeral: the window
  // keeps no cookies, caches or storage on disk.
  static WebKitWebContext* context = [] {
    WebKitWebContext* created = webkit_web_context_new_ephemeral();
    const std::string scheme(window_config::SCHEME);
    webkit_web_context_register_uri_scheme(created, scheme.c_str(), serve_scheme, nullptr, nullptr);
    // Secure, for the asynchronous clipboard; CORS-enabled, for the module script and the font.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(created);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    return created;
  }();
  return context;
}

}  // namespace

void keep_report_actions(WebKitContextMenu* menu) {
  struct Kept {
    WebKitContextMenuAction action;
    const char* label;
  };
  static constexpr Kept KEPT[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, "بریدن"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, "کپی"},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "چسباندن"},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "انتخاب همه"},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "کپی نشانی پیوند"},
  };
  std::vector<WebKitContextMenuAction> offered;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    offered.push_back(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
  }
  webkit_context_menu_remove_all(menu);
  for (const auto& kept : KEPT) {
    if (std::find(offered.begin(), offered.end(), kept.action) == offered.end()) continue;
    webkit_context_menu_append(menu,
                               webkit_context_menu_item_new_from_stock_action_with_label(kept.action, kept.label));
  }
}

void open_with_system_handler(GtkWindow* window, const char* uri) {
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(window, uri, GDK_CURRENT_TIME, &error)) {
    std::cerr << "[window] cannot open " << uri << ": " << (error ? error->message : "unknown error") << "\n";
    g_clear_error(&error);
  }
}

MainWindow create_main_window(CommandRunner& runner, const PathResolver& paths, UrlOpener opener) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(window_config::TITLE);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_default_size(window, window_config::WIDTH, window_config::HEIGHT);
  GdkGeometry limits{};
  limits.min_width = window_config::MIN_WIDTH;
  limits.min_height = window_config::MIN_HEIGHT;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, TRUE);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* link_script =
      webkit_user_script_new(std::string(LINK_OPENER_SCRIPT).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, link_script);
  webkit_user_script_unref(link_script);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shared_web_context(),
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);  // the view holds it
  g_object_set_data(G_OBJECT(view), RUNNER_KEY, &runner);

  auto* bridge = new Bridge{&runner, view, window, opener, window_settings_file(paths)};
  g_object_set_data_full(G_OBJECT(window), "velmora-bridge", bridge,
                         [](gpointer data) { delete static_cast<Bridge*>(data); });
  g_signal_connect(content, "script-message-with-reply-received::invoke", G_CALLBACK(on_invoke), bridge);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke", nullptr);
  g_signal_connect(content, "script-message-received::openUrl", G_CALLBACK(on_open_url), bridge);
  webkit_user_content_manager_register_script_message_handler(content, "openUrl");
  g_signal_connect(content, "script-message-received::openExportsFolder", G_CALLBACK(on_open_exports_folder), bridge);
  webkit_user_content_manager_register_script_message_handler(content, "openExportsFolder");
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), bridge);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), bridge);
  g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), bridge);
  if (bridge->settings_file) webkit_web_view_set_zoom_level(view, read_window_settings(*bridge->settings_file).zoom);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);  // the copy fallback

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, std::string(window_config::ENTRY_URI).c_str());
  return MainWindow{window, view};
}

int run_desktop_window(int argc, char** argv, const Diagnostics& diagnostics) {
  g_set_prgname("velmora");  // before GTK starts, so the window class is "velmora"
  g_set_application_name("Velmora");
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr
        << "❌ خطای راه\u200cاندازی: پنجره باز نشد، چون نمایشگری در دسترس نیست.\n"
           "velmora: cannot open the window: no display. Run \"velmora serve\" to use the interface in a browser.\n";
    return 1;
  }
  gtk_window_set_default_icon_name("velmora");  // installed into the hicolor theme by icons/
  // Left alive on purpose: destroying the runner would wait for downloads still running when the
  // window closes, and those are abandoned (the caller leaves with _exit).
  auto* context = new AppContext;
  context->paths = PathResolver::from_environment();
  context->diagnostics = diagnostics;
  remove_stale_saves(context->paths);
  auto* runner = new CommandRunner(*context);
  const MainWindow main = create_main_window(*runner, context->paths);
  g_signal_connect(main.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(GTK_WIDGET(main.window));
  gtk_window_present(main.window);
  gtk_main();
  return 0;
}

}  // namespace velmora
