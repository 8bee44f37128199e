// Entry point: picks the front-end from the first argument.
#include <cstdlib>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "files/paths.hpp"
#include "shell/cli.hpp"
#include "shell/program_launcher.hpp"
#include "shell/stderr_diagnostics.hpp"

// Dispatches on the first argument alone: help, version and `run` are handled in this process,
// while no argument or `serve` replaces it through exec_sibling, whose return value matters only
// when that fails.
int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    const int code = velmora::exec_sibling("velmora-window", "the window program", {});
    // Reached only if the window could not be started, since a successful exec never returns here.
    std::cerr << "(velmora serve opens the interface in a browser instead)\n";
    return code;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    velmora::print_usage(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << velmora::VERSION_TEXT << '\n';
    return 0;
  }
  if (args[0] == "run") {
    velmora::remove_stale_saves(velmora::PathResolver::from_environment());
    // The loader's and downloader's lines are for whoever debugs a script, not for its output.
    const char* verbose = std::getenv("VELMORA_VERBOSE");
    // Unset, empty and exactly "0" mean quiet; any other value, even "00" or "false", turns the
    // lines on.
    const bool quiet = verbose == nullptr || *verbose == '\0' || std::string_view(verbose) == "0";
    return velmora::run_cli_command(std::span(args).subspan(1),
                                    quiet ? velmora::Diagnostics() : velmora::stderr_diagnostics());
  }
  if (args[0] == "serve") {
    // Skips the program name and "serve": for `velmora serve --port 80`, argc is 4 and the two
    // pointers left are "--port" and "80".
    return velmora::exec_sibling("velmora-serve", "the browser-mode server", std::span(argv + 2, argc - 2));
  }
  std::cerr << "velmora: unknown argument " << args[0] << "\n\n";
  velmora::print_usage(std::cerr);
  return velmora::EXIT_USAGE;
}
