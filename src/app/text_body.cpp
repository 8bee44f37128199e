#include "app/text_body.hpp"

#include <fmt/format.h>

#include "app/untrusted_json.hpp"
#include "support/text_encoding.hpp"

namespace velmora {

Result<nlohmann::json> arguments_with_text(std::string body, std::string_view key) {
  const std::size_t line_end = body.find('\n');
  if (line_end == std::string::npos)
    return failure(ErrorCode::bad_argument, "a text body starts with a line of JSON arguments");
  Result<nlohmann::json> parsed = parse_untrusted_json(std::string_view(body).substr(0, line_end));
  if (!parsed) return parsed.failure();
  nlohmann::json args = std::move(parsed).value();
  if (!args.is_object()) return failure(ErrorCode::bad_argument, "a text body's first line is not a JSON object");
  if (key.empty() || args.contains(key))
    return failure(ErrorCode::bad_argument, fmt::format("the text's key «{}» is empty or given twice", key));
  // In place: the text may be 50 MB, and the body is not needed beside it.
  body.erase(0, line_end + 1);
  // A file as it was saved: UTF-8, UTF-16 with its byte-order mark, or Windows-1256.
  Result<DecodedText> text = decode_text_file(std::move(body));
  if (!text) return text.failure();
  args[std::string(key)] = std::move(text.value().utf8);
  return args;
}

Result<nlohmann::json> request_arguments(std::string body, std::string_view text_key) {
  if (!text_key.empty()) return arguments_with_text(std::move(body), text_key);
  Result<nlohmann::json> parsed = parse_untrusted_json(body);
  if (parsed && parsed.value().is_discarded()) return nlohmann::json(std::move(body));
  return parsed;
}

}  // namespace velmora
