// Starts the desktop window, which lives in a separate program so the command line never loads GTK.
#pragma once

namespace velmora {

// Replaces this process with velmora-window from the same folder; returns only on failure (exit code).
int run_window();

}  // namespace velmora
