// Entry point: picks the front-end from the first argument.
#include <iostream>
#include <string_view>
#include <vector>

#include "shell/cli.hpp"
#include "shell/serve.hpp"
#include "shell/window_launcher.hpp"
#include "shell/serve.hpp"
#include "shell/window_launcher.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return velmora::run_window();
  if (args[0] == "--help" || args[0] == "-h") {
    velmora::print_usage(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << velmora::VERSION_TEXT << '\n';
    return 0;
  }
  if (args[0] == "run") return velmora::run_cli_command(std::span(args).subspan(1));
  if (args[0] == "serve") return velmora::run_serve(argc, argv);
  std::cerr << "velmora: unknown argument " << args[0] << "\n\n";
  velmora::print_usage(std::cerr);
  return 2;
}
