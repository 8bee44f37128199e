// load_dictionary_v2 over the program's own folders.
#include "files/dictionary_loader.hpp"

namespace velmora {

DictionaryLoad load_dictionary_v2(const PathResolver& paths) {
  return load_dictionary_v2([&paths] { return data_dir(paths); }, paths.resource_dir);
}

}  // namespace velmora
