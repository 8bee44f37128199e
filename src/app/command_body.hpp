// What the command bodies share: turning a result into an answer, and the data folder of the call.
#pragma once

#include <filesystem>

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

inline std::filesystem::path data_folder(const CommandCall& call) {
  return data_dir(call.context.paths, call.context.diagnostics);
}

}  // namespace velmora
