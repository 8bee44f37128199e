// Hands `velmora` without arguments over to the window program beside it.
#include "shell/window_launcher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace velmora {

int run_window() {
  std::error_code error;
  // The link names the running executable itself, so the folder is right even when velmora was
  // found through PATH or a symlink.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "velmora: cannot locate the program folder: " << error.message() << "\n";
    return 1;
  }
  const std::string window = (self.parent_path() / "velmora-window").string();
  char* const argv[] = {const_cast<char*>(window.c_str()), nullptr};
  ::execv(window.c_str(), argv);
  // A successful execv never returns, so this point means failure and errno still holds its
  // reason.
  std::cerr << "velmora: cannot start the window program " << window << ": " << std::strerror(errno)
            << "\n(velmora serve opens the interface in a browser instead)\n";
  return 1;
}

}  // namespace velmora
