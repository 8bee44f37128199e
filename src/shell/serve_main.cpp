// velmora-serve: browser mode, the program that `velmora serve` hands over to so `velmora` itself
// never links the HTTP server.
#include <string_view>
#include <vector>

#include "shell/serve.hpp"
#include "shell/stderr_diagnostics.hpp"

int main(int argc, char** argv) { return velmora::run_serve(std::vector<std::string_view>(argv + 1, argv + argc), velmora::stderr_diagnostics()); }
