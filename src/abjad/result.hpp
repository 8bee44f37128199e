// The one value-or-error shape: a step's value, or the text a user is shown when it failed.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velmora {

// A failure text on its way into a Result of any value type: `return failure("...");`.
struct Failure {
  std::string text;
};

// A failure always carries a text, so an empty system message cannot pass for success.
inline Failure failure(std::string text) {
  if (text.empty()) text = "خطای ناشناخته";
  return Failure{std::move(text)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failed) : state_(std::in_place_index<1>, std::move(failed.text)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  const std::string& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, std::string> state_;
};

// For steps that only succeed or fail.
struct Done {};
using Status = Result<Done>;

}  // namespace velmora
