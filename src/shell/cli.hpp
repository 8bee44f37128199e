// The command-line front-end: `velmora run`, `--help`, `--version`.
#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string_view>

#include "app/envelope.hpp"
#include "support/diagnostics.hpp"

namespace velmora {

// VELMORA_VERSION comes from build-facts.json through CMake.
inline constexpr std::string_view VERSION_TEXT = "Velmora " VELMORA_VERSION;

// The forms of the command line, as the help and the manual page list them.
struct UsageForm {
  std::string_view synopsis;
  std::string_view meaning;
};
inline constexpr std::array USAGE_FORMS = {
    UsageForm{"velmora", "open the window"},
    UsageForm{"velmora run COMMAND [JSON-ARGS]", "run one command and print its result"},
    UsageForm{"velmora run --batch", "read {\"cmd\": NAME, \"args\": {...}} lines from standard input"},
    UsageForm{"velmora serve [--port N]", "serve the interface to a browser on 127.0.0.1"},
    UsageForm{"velmora serve --static DIR", "serve a folder instead, such as the web edition (build/web)"},
    UsageForm{"velmora --help | --version", ""},
};

void print_usage(std::ostream& out);
// `args` are the words after "run". Returns the process exit code.
int run_cli_command(std::span<const std::string_view> args, const Diagnostics& diagnostics);

}  // namespace velmora
