#include "app/untrusted_json.hpp"

#include <fmt/format.h>

namespace velmora {

Result<nlohmann::json> parse_untrusted_json(std::string_view text) {
  bool too_deep = false;
  // nlohmann parses without recursion; the callback stops a deep value from being kept, and the parse
  // then only skips over the rest.
  const auto keep = [&too_deep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && static_cast<std::size_t>(depth) >= MAX_JSON_DEPTH) too_deep = true;
    return !too_deep;
  };
  nlohmann::json value = nlohmann::json::parse(text, keep, false);
  if (too_deep) {
    return failure(ErrorCode::too_deep, fmt::format("آرگومان\u200cها بیش از {} سطح تودرتو هستند و پذیرفته نمی\u200cشوند.", MAX_JSON_DEPTH));
  }
  return value;
}

}  // namespace velmora
