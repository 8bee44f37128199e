#include "shell/cli.hpp"

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"

namespace velmora {

namespace {

constexpr int EXIT_REJECTED = 1;
constexpr int EXIT_USAGE = 2;

void print_value(const nlohmann::json& value) {
  if (value.is_string()) {
    std::cout << value.get_ref<const std::string&>();
  } else if (value.is_array()) {
    for (const auto& word : value) std::cout << word.get_ref<const std::string&>() << '\n';
  } else {
    std::cout << value.dump();
  }
  std::cout.flush();
}

// The single-command form has no load button: a command that needs the word list loads it first.
bool load_for(AppContext& context, const CommandRow& row) {
  if (row.needs != Needs::dictionary && row.needs != Needs::dictionary_if_loaded) return true;
  if (!find_command("load_dictionary_v2")) return row.needs == Needs::dictionary_if_loaded;
  InvokeResult loaded = invoke_command(context, "load_dictionary_v2", nlohmann::json::object());
  if (loaded.ok || row.needs == Needs::dictionary_if_loaded) return true;
  std::cerr << loaded.error << '\n';
  return false;
}

int run_single(std::string_view name, std::string_view json_args, const Diagnostics& diagnostics) {
  nlohmann::json args = nlohmann::json::parse(json_args, nullptr, false);
  if (args.is_discarded()) {
    std::cerr << "velmora: the arguments are not valid JSON: " << json_args << '\n';
    return EXIT_USAGE;
  }
  AppContext context{{}, PathResolver::from_environment(), diagnostics};
  if (const CommandRow* row = find_command(name); row && !load_for(context, *row)) return EXIT_REJECTED;

  const InvokeResult result = invoke_command(context, name, args);
  if (!result.ok) {
    std::cerr << result.error << '\n';
    return EXIT_REJECTED;
  }
  print_value(result.value);
  return 0;
}

// Ordered, so every answer line reads {"ok": ..., "value"/"error": ...}.
nlohmann::ordered_json answer_line(AppContext& context, const std::string& line) {
  const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    return {{"ok", false}, {"error", "each line must be a JSON object {\"cmd\": NAME, \"args\": {...}}"}};
  }
  const nlohmann::json args = request.value("args", nlohmann::json::object());
  const InvokeResult result = invoke_command(context, request["cmd"].get<std::string>(), args);
  if (result.ok) return {{"ok", true}, {"value", result.value}};
  return {{"ok", false}, {"error", result.error}};
}

// One application state for the whole stream, so a load is seen by the lines after it.
int run_batch(const Diagnostics& diagnostics) {
  AppContext context{{}, PathResolver::from_environment(), diagnostics};
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << answer_line(context, line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    std::cout.flush();
  }
  return 0;
}

}  // namespace

void print_usage(std::ostream& out) {
  out << "Usage:\n"
         "  velmora                         open the window\n"
         "  velmora run COMMAND [JSON-ARGS] run one command and print its result\n"
         "  velmora run --batch             read {\"cmd\": NAME, \"args\": {...}} lines from standard input\n"
         "  velmora serve [--port N]        serve the interface to a browser on 127.0.0.1\n"
         "  velmora --help | --version\n"
         "\nCommands:\n";
  for (const CommandRow& row : command_table()) {
    std::string keys;
    for (const ArgSpec& arg : row.args) keys += (keys.empty() ? "" : ", ") + std::string(arg.key);
    out << "  " << row.name << " {" << keys << "}  " << row.summary << '\n';
  }
}

int run_cli_command(std::span<const std::string_view> args, const Diagnostics& diagnostics) {
  if (args.empty()) {
    print_usage(std::cerr);
    return EXIT_USAGE;
  }
  if (args[0] == "--batch") return run_batch(diagnostics);
  if (args.size() > 2) {
    std::cerr << "velmora: run takes a command and at most one JSON argument object\n";
    return EXIT_USAGE;
  }
  return run_single(args[0], args.size() == 2 ? args[1] : std::string_view("{}"), diagnostics);
}

}  // namespace velmora
