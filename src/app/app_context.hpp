// What the command bodies may reach besides their arguments: the shared state, the folders, the
// diagnostic sink and the compiled rule sets.
#pragma once

#include "app/app_state.hpp"
#include "app/rule_book.hpp"
#include "app/text_library.hpp"
#include "files/paths.hpp"
#include "support/diagnostics.hpp"

namespace velmora {

struct AppContext {
  AppState state;
  PathResolver paths;
  // The "[paths]", "[dict-v2]", "[dl]" and search lines; the shell sends them to standard error.
  Diagnostics diagnostics{};
  // The rule sets calls name, compiled once each.
  RuleBook rule_book{};
  // The texts searched by value, each parsed once for its file's version.
  TextLibrary texts{};
};

}  // namespace velmora
