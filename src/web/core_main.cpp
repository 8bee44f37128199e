// The WebAssembly core: the command table behind one exported call that takes a request line
// {"cmd": NAME, "args": {...}} and answers with the envelope, exactly as `velmora run --batch` does.
#include <emscripten/emscripten.h>

#include <string>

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

}  // namespace

extern "C" {

// The answer stays valid until the next call; the worker copies it out at once.
EMSCRIPTEN_KEEPALIVE const char* velmora_invoke(const char* request) {
  static std::string answer;
  answer = velmora::envelope_text(velmora::invoke_request(context(), request));
  return answer.c_str();
}

}
