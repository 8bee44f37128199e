// load_dictionary_v2: seeding the data folder from the installation, reading it and building the dictionary.
#pragma once

#include <memory>
#include <string>

#include "dictionary/shared_dictionary.hpp"
#include "files/paths.hpp"
#include "support/diagnostics.hpp"
#include "support/result.hpp"

namespace velmora {

// Seeds missing files from the resource folder's data/, reads the data folder and builds a dictionary.
// Installing it is the caller's part, and a failure leaves whatever is installed untouched.
Result<std::shared_ptr<const Dictionary>> load_dictionary_v2(const PathResolver& paths, const Diagnostics& diagnostics);

// The answer of a successful load: "آماده ({} واژه)".
std::string loaded_status_text(const Dictionary& dictionary);

}  // namespace velmora
