// What the command bodies may reach besides their arguments: the shared state and the folders.
#pragma once

#include "app/app_state.hpp"
#include "files/paths.hpp"

namespace velmora {

struct AppContext {
  AppState state;
  PathResolver paths;
};

}  // namespace velmora
