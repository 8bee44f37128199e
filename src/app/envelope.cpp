// One encoding of a command's answer for the command line, the browser mode and the window.
#include "app/envelope.hpp"

#include "app/untrusted_json.hpp"

namespace velmora {

nlohmann::ordered_json envelope(const InvokeResult& result) {
  if (result.ok()) return {{"ok", true}, {"value", result.value()}};
  return {{"ok", false}, {"code", error_code_name(result.code())}, {"error", result.error()}};
}

std::string envelope_text(const InvokeResult& result) {
  return envelope(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

InvokeResult invoke_request(AppContext& context, std::string_view request_json) {
  Result<nlohmann::json> parsed = parse_untrusted_json(request_json);
  if (!parsed) return parsed.failure();
  nlohmann::json request = std::move(parsed).value();
  if (request.is_discarded() || !request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    return failure(ErrorCode::bad_argument, "each line must be a JSON object {\"cmd\": NAME, \"args\": {...}}");
  }
  // Moved, not copied: the arguments may hold a 50 MB text.
  const auto args = request.find("args");
  return invoke_command(context, request["cmd"].get<std::string>(),
                        args == request.end() ? nlohmann::json::object() : std::move(*args));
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
