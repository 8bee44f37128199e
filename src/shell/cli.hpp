// The command-line front-end: `velmora run`, `--help`, `--version`.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace velmora {

// VELMORA_VERSION comes from build-facts.json through CMake.
inline constexpr std::string_view VERSION_TEXT = "Velmora " VELMORA_VERSION;

void print_usage(std::ostream& out);
// `args` are the words after "run". Returns the process exit code.
int run_cli_command(std::span<const std::string_view> args);

}  // namespace velmora
