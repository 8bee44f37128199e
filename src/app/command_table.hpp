// The one table of commands: names, argument keys and kinds, needs, where each runs, and its body.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/result.hpp"
#include "app/app_context.hpp"
#include "app/arguments.hpp"

namespace velmora {

enum class RunsOn : std::uint8_t { event_thread, task };

enum class Needs : std::uint8_t {
  nothing,
  paths,
  dictionary,          // rejected while nothing is loaded
  dictionary_if_loaded  // runs without it while nothing is loaded
};

// A command's answer: a value of its result kind (a JSON string, an array of words, or a structured JSON
// value handed on as it is), or a rejection text.
using InvokeResult = Result<nlohmann::json>;

inline InvokeResult text_answer(std::string text) { return nlohmann::json(std::move(text)); }
inline InvokeResult words_answer(std::vector<std::string> words) { return nlohmann::json(std::move(words)); }
inline InvokeResult json_answer(nlohmann::json value) { return value; }

// How `velmora run` prints a value: a text as it is and a word list one per line (plain), a structured
// value as compact JSON, a {columns, rows} table as CSV. The window and the browser get every value as it is.
enum class ResultKind : std::uint8_t { plain, json, table };

struct CommandCall {
  const Args& args;
  AppContext& context;
  std::shared_ptr<const Dictionary> dictionary;  // set for the rows that need it (when loaded)
};

using CommandBody = InvokeResult (*)(const CommandCall&);

struct CommandRow {
  std::string_view name;
  std::span<const ArgKey> args;
  Needs needs;
  RunsOn runs_on;
  CommandBody body;
  std::string_view summary;  // one line for the command-line help
  ResultKind result = ResultKind::plain;
};

std::span<const CommandRow> command_table();
const CommandRow* find_command(std::string_view name);

// Runs a command on the calling thread; the caller picks the thread from `runs_on`. A payload that is
// not a JSON object (raw bytes from a bridge) is rejected for every command that takes arguments.
// This is the one error boundary: an exception from any body (out of memory included) comes back as a
// rejection that starts with INTERNAL_ERROR, so no transport aborts and a batch keeps answering.
InvokeResult invoke_command(AppContext& context, std::string_view name, const nlohmann::json& args);

inline constexpr std::string_view NOT_LOADED_ERROR = "دیکشنری بارگذاری نشده است.";
inline constexpr std::string_view INTERNAL_ERROR = "خطای داخلی";  // followed by ": " and what failed
inline constexpr std::string_view OUT_OF_MEMORY = "حافظه کافی نیست";

}  // namespace velmora
