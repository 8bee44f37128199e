// The result of a fallible command body: the value to show, or the failure text to reject with.
#pragma once

#include <string>
#include <utility>

namespace velmora {

struct Outcome {
  std::string value;
  std::string error;  // non-empty exactly when the body failed

  bool ok() const { return error.empty(); }

  static Outcome success(std::string value) { return Outcome{std::move(value), {}}; }
  // A failure always carries a text, so an empty system message cannot pass for success.
  static Outcome failure(std::string error) {
    if (error.empty()) error = "خطای ناشناخته";
    return Outcome{{}, std::move(error)};
  }
};

}  // namespace velmora
