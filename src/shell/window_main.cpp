// velmora-window: the desktop window program that `velmora` starts when run without arguments.
#include <unistd.h>

#include <cstdio>

#include "shell/desktop_window.hpp"
#include "shell/log_sink.hpp"

int main(int argc, char** argv) {
  const int code = velmora::run_desktop_window(argc, argv, velmora::nonblocking_diagnostics(2));
  // Downloads still running when the window closes are abandoned, not awaited: leave without joining
  // the workers (their partial files are replaced by the next download).
  std::fflush(nullptr);
  _exit(code);
}
