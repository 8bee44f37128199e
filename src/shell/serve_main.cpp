// velmora-serve: browser mode, the program that `velmora serve` hands over to so `velmora` itself
// never links the HTTP server.
#include <string_view>
#include <vector>

#include "shell/log_sink.hpp"
#include "shell/serve.hpp"

// Its lines go through a queue: a server whose standard error nobody reads must go on serving.
int main(int argc, char** argv) {
  return velmora::run_serve(std::vector<std::string_view>(argv + 1, argv + argc), velmora::nonblocking_diagnostics(2));
}
