// Starts the front-ends that live in programs of their own beside `velmora` (the window, browser mode),
// so the command line never loads GTK, WebKit or the HTTP server.
#pragma once

#include <span>
#include <string_view>

namespace velmora {

// Replaces this process with `program`, found beside this program or in the installed programs folder,
// passing it `args` as its arguments. `what` names it in the error. Returns only on failure, after saying
// why on standard error: the exit code.
int exec_sibling(std::string_view program, std::string_view what, std::span<char* const> args);

}  // namespace velmora
