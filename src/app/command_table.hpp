// The one table of commands: names, argument keys and kinds, needs, where each runs, and its body.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/arguments.hpp"
#include "support/result.hpp"

namespace velmora {

enum class RunsOn : std::uint8_t { event_thread, task };

// From this many bytes of text a pure computation is heavy: a report grows to about a hundred times its
// input, and a megabyte takes seconds.
inline constexpr std::size_t HEAVY_TEXT_BYTES = std::size_t{64} << 10;

enum class Needs : std::uint8_t {
  nothing,
  paths,
  dictionary,           // rejected while nothing is loaded
  dictionary_if_loaded  // runs without it while nothing is loaded
};

// A command's answer: a value of its row's answer shape, or a rejection (code and text).
using InvokeResult = Result<nlohmann::json>;

inline InvokeResult text_answer(std::string text) { return nlohmann::json(std::move(text)); }
inline InvokeResult words_answer(std::vector<std::string> words) { return nlohmann::json(std::move(words)); }
inline InvokeResult json_answer(nlohmann::json value) { return value; }

// The shape of a row's answer. `velmora run` prints a text as it is, a word list one word per line, a
// JSON value as compact JSON and a {columns, rows} table as CSV; the window and the browser get the value.
enum class Answer : std::uint8_t { text, words, json, table };

// What a body gets besides its arguments.
struct CommandCall {
  AppContext& context;
  std::shared_ptr<const Dictionary> dictionary;  // set for the rows that need it (when loaded)
};

struct CommandRow;
// Decodes the arguments into the row's struct, takes the dictionary the row needs, runs the body.
// The arguments are the row's to take apart: a long text moves into the command's own arguments.
using RowRunner = InvokeResult (*)(const CommandRow&, nlohmann::json& args, AppContext&);

struct CommandRow {
  std::string_view name;
  std::span<const ArgSpec> args;
  Needs needs;
  RunsOn runs_on;
  RowRunner run;
  std::string_view summary;  // one line for the command-line help
  Answer answer;
};

std::span<const CommandRow> command_table();
const CommandRow* find_command(std::string_view name);

// Where a call should run: its row's thread, or, for a pure computation over HEAVY_TEXT_BYTES of text or
// more, a lane of its own so that short calls are never held up behind it.
enum class Lane : std::uint8_t { event_thread, task, heavy };
Lane lane_of(const CommandRow& row, const nlohmann::json& args);

// Runs a command on the calling thread; the caller picks the thread from `runs_on`. A payload that is
// not a JSON object (raw bytes from a bridge) is rejected for every command that takes arguments.
// This is the one error boundary: an exception from any body (out of memory included) comes back as a
// rejection that starts with INTERNAL_ERROR, so no transport aborts and a batch keeps answering.
// The command takes its texts out of `args` rather than copying them: a text may be 50 MB.
InvokeResult invoke_command(AppContext& context, std::string_view name, nlohmann::json&& args);

inline constexpr std::string_view NOT_LOADED_ERROR = "دیکشنری بارگذاری نشده است.";
inline constexpr std::string_view INTERNAL_ERROR = "خطای داخلی";  // followed by ": " and what failed
inline constexpr std::string_view OUT_OF_MEMORY = "حافظه کافی نیست";
// The rejection for memory running out, inside a command or around it (reading a request, writing an answer).
InvokeResult out_of_memory();

}  // namespace velmora
