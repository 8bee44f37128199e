// load_dictionary_v2 over the program's own folders.
#pragma once

#include "dictionary/shared_dictionary.hpp"
#include "files/paths.hpp"

namespace velmora {

// Seeds from the resource folder, reads the data folder and builds a dictionary; installing it is the
// caller's part.
DictionaryLoad load_dictionary_v2(const PathResolver& paths);

}  // namespace velmora
