// The application state: the one slot holding the loaded dictionary, swapped whole on reload.
#include "app/app_state.hpp"

#include <utility>

namespace velmora {

std::shared_ptr<const Dictionary> AppState::take_dictionary() const {
  std::lock_guard lock(mutex_);
  return dictionary_;
}

void AppState::install_dictionary(std::shared_ptr<const Dictionary> dictionary) {
  std::shared_ptr<const Dictionary> previous;
  {
    std::lock_guard lock(mutex_);
    previous = std::exchange(dictionary_, std::move(dictionary));
  }
  // `previous` may be the last handle; freeing a whole word list happens outside the lock.
}

}  // namespace velmora
