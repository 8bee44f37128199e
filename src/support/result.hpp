// The one value-or-error shape: a step's value, or why it failed as a stable code and the text a user is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace velmora {

// What kind of failure, for callers that must decide without reading the text (the page, exit statuses).
// The names are the wire form; append new codes, never renumber or rename.
enum class ErrorCode : std::uint8_t {
  not_loaded,     // the command needs the word list and none is loaded
  bad_argument,   // an argument of the wrong kind, a missing key or a value outside the declared choices
  invalid_input,  // well-formed arguments that cannot be computed (the text says why, for the user)
  too_large,      // an input over a bound
  too_deep,       // JSON nested beyond the bound
  not_found,      // no such command
  io,             // the file system refused
  network,        // a download failed
  conflict,       // what the call was to replace has changed since the caller read it
  internal,       // a fault of the program itself
};

inline constexpr std::array<ErrorCode, 10> ALL_ERROR_CODES = {
    ErrorCode::not_loaded, ErrorCode::bad_argument, ErrorCode::invalid_input, ErrorCode::too_large, ErrorCode::too_deep,
    ErrorCode::not_found,  ErrorCode::io,           ErrorCode::network,       ErrorCode::conflict,  ErrorCode::internal,
};

constexpr std::string_view error_code_name(ErrorCode code) {
  switch (code) {
    case ErrorCode::not_loaded: return "not_loaded";
    case ErrorCode::bad_argument: return "bad_argument";
    case ErrorCode::invalid_input: return "invalid_input";
    case ErrorCode::too_large: return "too_large";
    case ErrorCode::too_deep: return "too_deep";
    case ErrorCode::not_found: return "not_found";
    case ErrorCode::io: return "io";
    case ErrorCode::network: return "network";
    case ErrorCode::conflict: return "conflict";
    case ErrorCode::internal: return "internal";
  }
  return "internal";
}

// A failure on its way into a Result of any value type: `return failure(ErrorCode::io, "...");`.
struct Failure {
  ErrorCode code;
  std::string text;
};

// A failure always carries a text, so an empty system message cannot pass for success.
inline Failure failure(ErrorCode code, std::string text) {
  if (text.empty()) text = "خطای ناشناخته";
  return Failure{code, std::move(text)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failed) : state_(std::in_place_index<1>, std::move(failed)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  const std::string& error() const { return std::get<1>(state_).text; }
  ErrorCode code() const { return std::get<1>(state_).code; }
  // Passes this failure on, code and text, into a Result of another value type.
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

// For steps that only succeed or fail.
struct Done {};
using Status = Result<Done>;

}  // namespace velmora
