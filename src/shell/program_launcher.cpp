// Hands the process over to a sibling program (velmora-window, velmora-serve) with exec.
#include "shell/program_launcher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace velmora {

int exec_sibling(std::string_view program, std::string_view what, std::span<char* const> args) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "velmora: cannot locate the program folder: " << error.message() << "\n";
    return 1;
  }
  const std::string path = (self.parent_path() / program).string();
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  std::cerr << "velmora: cannot start " << what << " " << path << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace velmora
