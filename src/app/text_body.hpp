// A call whose one long text travels as raw bytes after its other arguments, rather than inside their
// JSON: a browser hands a file the page holds to such a request without making it a string. Browser mode
// and the window read both forms of body the same way.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/result.hpp"

namespace velmora {

// The request header that names the text's argument; a request without it is plain JSON.
inline constexpr const char* TEXT_ARGUMENT_HEADER = "X-Velmora-Text";

// `body` is one line of JSON, the object of the other arguments, then the text's bytes up to the end.
// Answers those arguments with the text under `key`, read as UTF-8, UTF-16 with a byte-order mark or
// Windows-1256 (decode_text_file); bytes that are no text are the user's file's fault (invalid_input),
// anything else malformed the caller's (bad_argument).
Result<nlohmann::json> arguments_with_text(std::string body, std::string_view key);

// The arguments of a request's body in either form: with `text_key` named (from TEXT_ARGUMENT_HEADER),
// as above; without, a JSON object, where a body that is not JSON goes on as raw bytes for the command
// table to refuse for its keys.
Result<nlohmann::json> request_arguments(std::string body, std::string_view text_key);

}  // namespace velmora
