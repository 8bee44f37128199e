// The answer envelope every front-end hands on: {"ok":true,"value":V} or {"ok":false,"code":C,"error":T}.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"

namespace velmora {

// Ordered, so every answer reads ok first and then value, or code and error.
nlohmann::ordered_json envelope(const InvokeResult& result);

// The envelope as one line of JSON. Reports hold the input as typed, which need not be valid UTF-8;
// invalid bytes are replaced rather than failing the whole answer.
std::string envelope_text(const InvokeResult& result);
// The same text written to `out` as it is made, so a long answer is not held a second time as its envelope.
void write_envelope(std::ostream& out, const InvokeResult& result);

// Takes an envelope's text piece by piece as it is written; a piece never ends inside a character.
class EnvelopeSink {
 public:
  virtual void write(std::string_view piece) = 0;
  // A text as a JSON string, quotes included, when it is well-formed UTF-8; otherwise nothing is written and
  // the answer is false. A sink that converts what it takes may do all three in one pass over the text.
  virtual bool write_json_text(std::string_view text);

 protected:
  ~EnvelopeSink() = default;
};
// The same text handed to `sink` as it is made. Text that is not well-formed UTF-8 has its bad bytes
// replaced in a copy, which may throw std::bad_alloc once the sink has taken part of the envelope.
void write_envelope(EnvelopeSink& sink, const InvokeResult& result);

// Runs one request line {"cmd": NAME, "args": {...}}: a line of `velmora run --batch`, and the web core's call.
InvokeResult invoke_request(AppContext& context, std::string_view request_json);
// The same for a line the caller gives up: a long text argument takes the line's own buffer.
InvokeResult invoke_request_in_place(AppContext& context, std::string&& request_json);

// What `velmora run` exits with, by the class of a rejection's code; 0 is success.
inline constexpr int EXIT_REFUSED = 1;   // the input was refused: invalid_input, conflict, not_loaded, too_large
inline constexpr int EXIT_USAGE = 2;     // the call was wrong: bad_argument, not_found, too_deep, or not JSON
inline constexpr int EXIT_SYSTEM = 3;    // the file system or the network failed: io, network
inline constexpr int EXIT_INTERNAL = 4;  // a fault of the program: internal
int exit_status(ErrorCode code);

}  // namespace velmora
