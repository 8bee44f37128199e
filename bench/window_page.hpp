// The real window for the benchmarks that measure inside its page (under Xvfb): opened over the scratch
// data folder with its page loaded, and scripts run in that page.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/desktop_window.hpp"

namespace velmora::bench {

// Shows the main window at its default size and returns once its page has loaded; needs gtk_init first.
MainWindow open_loaded_window(CommandRunner& runner, const PathResolver& paths);

// Runs an async function body in the page and answers its value as JSON; `step` names it in a failure.
nlohmann::json in_page(WebKitWebView* view, std::string_view step, const std::string& body);

// The text of a file the benchmark ships beside it (a script evaluated in the page).
std::string read_script(const char* path);

}  // namespace velmora::bench
