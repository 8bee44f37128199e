// The one shared state of the application: the slot holding the loaded dictionary.
#pragma once

#include <memory>
#include <mutex>

namespace velmora {

struct Dictionary;

class AppState {
 public:
  // A handle of its own for the caller, or null when nothing is loaded. The lock covers only the copy,
  // so a long search never holds up a reload and keeps the dictionary it started with.
  std::shared_ptr<const Dictionary> take_dictionary() const;
  // Swaps a completely built dictionary in; the previous one lives on while any caller still holds it.
  void install_dictionary(std::shared_ptr<const Dictionary> dictionary);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Dictionary> dictionary_;
};

}  // namespace velmora
