// One encoding of a command's answer for the command line, the browser mode and the window.
#include "app/envelope.hpp"

namespace velmora {

nlohmann::ordered_json envelope(const InvokeResult& result) {
  if (result.ok()) return {{"ok", true}, {"value", result.value()}};
  return {{"ok", false}, {"code", error_code_name(result.code())}, {"error", result.error()}};
}

std::string envelope_text(const InvokeResult& result) {
  return envelope(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int exit_status(ErrorCode code) {
  switch (code) {
    case ErrorCode::invalid_input:
    case ErrorCode::not_loaded:
    case ErrorCode::too_large: return EXIT_REFUSED;
    case ErrorCode::bad_argument:
    case ErrorCode::not_found:
    case ErrorCode::too_deep: return EXIT_USAGE;
    case ErrorCode::io:
    case ErrorCode::network: return EXIT_SYSTEM;
    case ErrorCode::internal: return EXIT_INTERNAL;
  }
  return EXIT_INTERNAL;
}

}  // namespace velmora
