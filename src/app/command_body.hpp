// What the command bodies share: turning a result into an answer, and the data folder of the call.
#pragma once

#include <filesystem>
#include <optional>

#include "app/command_table.hpp"
#include "files/paths.hpp"

namespace velmora {

template <class T>
InvokeResult text_or_failure(Result<T> result) {
  if (!result) return result.failure();
  return text_answer(std::move(result).value());
}

template <class T>
InvokeResult json_or_failure(Result<T> result) {
  if (!result) return result.failure();
  return json_answer(std::move(result).value());
}

// The chosen rules taking only the letters asked for; compiled apart only when that is not all of them.
inline const CompiledRules& taking(const ChosenRules& rules, LetterSet letters, std::optional<CompiledRules>& apart) {
  if (letters == LetterSet::all) return *rules;
  return apart.emplace(rules->rules(), letters);
}

inline std::filesystem::path data_folder(const CommandCall& call) {
  return data_dir(call.context.paths, call.context.diagnostics);
}

}  // namespace velmora
