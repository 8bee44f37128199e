// Where the engine's diagnostic lines go: the shell chooses (standard error), tests collect them.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace velmora {

// Takes one whole line without its line feed. A default-made sink drops every line, so only the
// shell decides that anything reaches a stream.
class Diagnostics {
 public:
  Diagnostics() = default;
  explicit Diagnostics(std::function<void(std::string_view line)> sink) : sink_(std::move(sink)) {}

  void operator()(std::string_view line) const {
    if (sink_) sink_(line);
  }

 private:
  std::function<void(std::string_view)> sink_;
};

}  // namespace velmora
