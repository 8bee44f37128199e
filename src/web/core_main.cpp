// The WebAssembly core: the command table behind one exported call that takes a request line
// {"cmd": NAME, "args": {...}} and answers with the envelope, exactly as `velmora run --batch` does.
#include <emscripten/emscripten.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <string>
#include <string_view>

#include "app/app_context.hpp"
#include "app/envelope.hpp"

namespace {

// The page's worker fills /resources/data with the shipped word list and samples before the first load;
// /data is the user's folder, kept in the browser's storage by the worker.
velmora::PathResolver browser_paths() {
  velmora::PathResolver paths;
  paths.app_data_dir = "/data";
  paths.resource_dir = "/resources";
  return paths;
}

velmora::AppContext& context() {
  static velmora::AppContext one{{}, browser_paths(), {}};
  return one;
}

// JavaScript strings are UTF-16: handed over as such, an answer of Persian text becomes a string several
// times faster than through the engines' UTF-8 decoders. The envelope is always well-formed UTF-8.
void to_utf16(std::string_view utf8, std::u16string& out) {
  out.resize(utf8.size());  // never more code units than bytes
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::size_t read = 0;
  std::size_t written = 0;
  while (read < utf8.size()) {
    if (bytes[read] < 0x80) {
      out[written++] = bytes[read++];
      continue;
    }
    UChar32 c;
    U8_NEXT_UNSAFE(bytes, read, c);
    U16_APPEND_UNSAFE(out.data(), written, c);
  }
  out.resize(written);
}

std::u16string answer;

}  // namespace

extern "C" {

// The answer in UTF-16 code units, valid until the next call; the worker copies it out at once.
EMSCRIPTEN_KEEPALIVE const char16_t* velmora_invoke(const char* request) {
  to_utf16(velmora::envelope_text(velmora::invoke_request(context(), request)), answer);
  return answer.data();
}

// The last answer's length in UTF-16 code units.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_answer_length() { return answer.size(); }

}
