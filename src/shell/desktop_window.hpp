// The desktop window: a GTK window with a WebKit view of the embedded interface and the invoke bridge.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/command_runner.hpp"

namespace velmora {

struct MainWindow {
  GtkWindow* window;
  WebKitWebView* view;
};

// Hands an outside address to the system's default handler (browser, mail program, dialler).
void open_with_system_handler(GtkWindow* window, const char* uri);
using UrlOpener = void (*)(GtkWindow* window, const char* uri);

// Builds the window from its configuration and starts loading the entry page; the caller shows it.
// The page zoom starts from the settings file in the data folder of `paths` and is written back there
// on every change. Needs an initialised GTK; the runner must outlive the window. Tests replace the opener,
// which also receives the exports folder's file address.
MainWindow create_main_window(CommandRunner& runner, const PathResolver& paths,
                              UrlOpener opener = open_with_system_handler);

// Reduces WebKit's context menu to what a page of reports needs (cut, copy, paste, select all, as
// offered, and a link's address), labelled in Persian; browsing items (back, forward, stop, reload) go.
void keep_report_actions(WebKitContextMenu* menu);

// The whole life of the windowed process: GTK start (fatal message without a display), the window,
// the event loop until the window closes. Returns the exit code; the caller should leave with _exit
// (tasks still running are abandoned, not awaited).
int run_desktop_window(int argc, char** argv, const Diagnostics& diagnostics);

}  // namespace velmora
