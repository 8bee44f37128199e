// One encoding of a command's answer for the command line, the browser mode and the window.
#include "app/envelope.hpp"

#include <algorithm>
#include <ostream>
#include <type_traits>

#include "app/untrusted_json.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr auto kReplaceInvalid = nlohmann::json::error_handler_t::replace;

// The envelope's text goes to a string, straight to a stream or to a front-end's own sink, in pieces.
struct StringSink {
  std::string& out;
  void write(std::string_view piece) { out.append(piece); }
};
struct StreamSink {
  std::ostream& out;
  void write(std::string_view piece) { out.write(piece.data(), static_cast<std::streamsize>(piece.size())); }
};
// A stream's sink is given only a value whose text was checked first.
template <typename Sink>
constexpr bool kTextChecked = false;
template <>
constexpr bool kTextChecked<StreamSink> = true;

// A well-formed UTF-8 string as the JSON dump writes it: its short escapes, \u00xx for the other control
// characters and every other byte as it is; runs without escapes are written whole.
template <typename Sink>
void write_json_string(Sink& sink, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  sink.write("\"");
  const char* const end = text.data() + text.size();
  for (const char* at = text.data();;) {
    const char* const stop = end_of_plain_json(at, end);
    sink.write({at, static_cast<std::size_t>(stop - at)});
    if (stop == end) break;
    at = stop + 1;
    switch (const auto c = static_cast<unsigned char>(*stop)) {
      case '"': sink.write("\\\""); break;
      case '\\': sink.write("\\\\"); break;
      case '\b': sink.write("\\b"); break;
      case '\t': sink.write("\\t"); break;
      case '\n': sink.write("\\n"); break;
      case '\f': sink.write("\\f"); break;
      case '\r': sink.write("\\r"); break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        sink.write({escape, sizeof escape});
      }
    }
  }
  sink.write("\"");
}

// Any other string is the dump's, replacements and all.
template <typename Sink>
void write_string(Sink& sink, const std::string& text) {
  if constexpr (std::is_same_v<Sink, EnvelopeSink>) {
    if (sink.write_json_text(text)) return;
  } else if (kTextChecked<Sink> || is_valid_utf8(text)) {
    write_json_string(sink, text);
    return;
  }
  sink.write(nlohmann::json(text).dump(-1, ' ', false, kReplaceInvalid));
}

// A value as its compact dump writes it; numbers and the rest as the dump writes them alone.
template <typename Sink>
void write_json(Sink& sink, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: write_string(sink, value.get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array: {
      sink.write("[");
      bool first = true;
      for (const nlohmann::json& element : value) {
        if (!first) sink.write(",");
        first = false;
        write_json(sink, element);
      }
      sink.write("]");
      return;
    }
    case nlohmann::json::value_t::object: {
      sink.write("{");
      bool first = true;
      for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
        if (!first) sink.write(",");
        first = false;
        write_string(sink, key);
        sink.write(":");
        write_json(sink, member);
      }
      sink.write("}");
      return;
    }
    default: sink.write(value.dump(-1, ' ', false, kReplaceInvalid));
  }
}

// Whether every string of the value, keys included, is well-formed UTF-8: then its text is written without
// a copy of any of it, so nothing past the stream's own buffer is taken while the envelope is written.
bool holds_only_valid_text(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: return is_valid_utf8(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return std::all_of(value.begin(), value.end(),
                         [](const nlohmann::json& element) { return holds_only_valid_text(element); });
    case nlohmann::json::value_t::object: {
      const auto& members = value.get_ref<const nlohmann::json::object_t&>();
      return std::all_of(members.begin(), members.end(), [](const auto& member) {
        return is_valid_utf8(member.first) && holds_only_valid_text(member.second);
      });
    }
    default: return true;
  }
}

// An answer's envelope, {"ok":true,"value":V}.
template <typename Sink>
void write_answer(Sink& sink, const nlohmann::json& value) {
  sink.write(R"({"ok":true,"value":)");
  write_json(sink, value);
  sink.write("}");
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
    std::string out;
    // Most answers are one text, a report: the envelope is a few bytes longer, and grows no further.
    if (result.value().is_string()) out.reserve(result.value().get_ref<const std::string&>().size() + 32);
    StringSink sink{out};
    write_answer(sink, result.value());
    return out;
  } catch (const std::bad_alloc&) {
    // The long answer's memory is given back by now; the short rejection fits.
    return envelope(out_of_memory()).dump();
  }
}

void write_envelope(std::ostream& out, const InvokeResult& result) {
  // A rejection is short, and bad bytes are replaced in a copy, which may fail for want of memory: both
  // are written whole once made.
  if (!result.ok() || !holds_only_valid_text(result.value())) {
    out << envelope_text(result);
    return;
  }
  StreamSink sink{out};
  write_answer(sink, result.value());
}

bool EnvelopeSink::write_json_text(std::string_view text) {
  if (!is_valid_utf8(text)) return false;
  write_json_string(*this, text);
  return true;
}

void write_envelope(EnvelopeSink& sink, const InvokeResult& result) {
  if (result.ok())
    write_answer(sink, result.value());
  else
    sink.write(envelope(result).dump(-1, ' ', false, kReplaceInvalid));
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
