// The command-line front-end: `velmora run`, `--help`, `--version`.
#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string>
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
    UsageForm{"velmora run COMMAND [JSON-ARGS] [--KEY @FILE|TEXT]...", "run one command and print its result"},
    UsageForm{"velmora run --batch", "read {\"cmd\": NAME, \"args\": {...}} lines from standard input"},
    UsageForm{"velmora serve [--port N]", "serve the interface to a browser on 127.0.0.1"},
    UsageForm{"velmora serve --static DIR", "serve a folder instead, such as the web edition (build/web)"},
    UsageForm{"velmora --help | --version", ""},
};

// How `velmora run` takes a text argument from a file, as the help and the manual say it.
inline constexpr std::string_view TEXT_OPTIONS_TEXT =
    "--KEY @FILE sets the command's text argument KEY to the text of FILE, --KEY @- to that of standard input "
    "and --KEY TEXT to TEXT itself (a text that starts with @ goes in JSON-ARGS), beside the keys of JSON-ARGS. "
    "A file is read as it was saved: UTF-8 (a leading byte-order mark is dropped), UTF-16 with its byte-order "
    "mark, or Windows-1256; TEXT must be UTF-8. Only keys the command declares as text are taken.";

// The codes whose rejections exit with `status`, in the table's order, as the help and the manual list them.
inline std::string codes_exiting_with(int status) {
  std::string names;
  for (const ErrorCode code : ALL_ERROR_CODES) {
    if (exit_status(code) == status) names += (names.empty() ? "" : ", ") + std::string(error_code_name(code));
  }
  return names;
}

void print_usage(std::ostream& out);
// `args` are the words after "run". Returns the process exit code.
int run_cli_command(std::span<const std::string_view> args, const Diagnostics& diagnostics);

}  // namespace velmora
