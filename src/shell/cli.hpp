// The command-line front-end: `velmora run`, `--help`, `--version`.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "abjad/diagnostics.hpp"

namespace velmora {

inline constexpr std::string_view VERSION_TEXT = "Velmora 0.1.0";

void print_usage(std::ostream& out);
// `args` are the words after "run". Returns the process exit code.
int run_cli_command(std::span<const std::string_view> args, const Diagnostics& diagnostics);

}  // namespace velmora
