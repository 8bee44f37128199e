// One encoding of a command's answer for the command line, the browser mode and the window.
#include "app/envelope.hpp"

#include "app/untrusted_json.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr auto kReplaceInvalid = nlohmann::json::error_handler_t::replace;

// A well-formed UTF-8 string as the JSON dump writes it: its short escapes, \u00xx for the other control
// characters and every other byte as it is; runs without escapes are copied whole.
void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

// Any other string is the dump's, replacements and all.
void append_string(std::string& out, const std::string& text) {
  if (is_valid_utf8(text))
    append_json_string(out, text);
  else
    out += nlohmann::json(text).dump(-1, ' ', false, kReplaceInvalid);
}

// A value as its compact dump writes it; numbers and the rest as the dump writes them alone.
void append_json(std::string& out, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: append_string(out, value.get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const nlohmann::json& element : value) {
        if (!first) out += ',';
        first = false;
        append_json(out, element);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        append_string(out, key);
        out += ':';
        append_json(out, member);
      }
      out += '}';
      return;
    }
    default: out += value.dump(-1, ' ', false, kReplaceInvalid);
  }
}

}  // namespace

nlohmann::ordered_json envelope(const InvokeResult& result) {
  if (result.ok()) return {{"ok", true}, {"value", result.value()}};
  return {{"ok", false}, {"code", error_code_name(result.code())}, {"error", result.error()}};
}

// The same text as envelope(result).dump(), without first copying the value into an ordered document,
// and with its text escaped in runs rather than through the dump's byte-by-byte decoder.
std::string envelope_text(const InvokeResult& result) {
  try {
    if (!result.ok()) return envelope(result).dump(-1, ' ', false, kReplaceInvalid);
    std::string out = R"({"ok":true,"value":)";
    append_json(out, result.value());
    out += '}';
    return out;
  } catch (const std::bad_alloc&) {
    // The long answer's memory is given back by now; the short rejection fits.
    return envelope(out_of_memory()).dump();
  }
}

namespace {

template <typename Parse>
InvokeResult invoke_parsed(AppContext& context, Parse parse) {
  Result<nlohmann::json> parsed = [&]() -> Result<nlohmann::json> {
    try {
      return parse();
    } catch (const std::bad_alloc&) {
      return out_of_memory();
    }
  }();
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

}  // namespace

InvokeResult invoke_request(AppContext& context, std::string_view request_json) {
  return invoke_parsed(context, [&] { return parse_untrusted_json(request_json); });
}

InvokeResult invoke_request_in_place(AppContext& context, std::string&& request_json) {
  return invoke_parsed(context, [&] { return parse_untrusted_json_in_place(std::move(request_json)); });
}

int exit_status(ErrorCode code) {
  switch (code) {
    case ErrorCode::invalid_input:
    case ErrorCode::conflict:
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
