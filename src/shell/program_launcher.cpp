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

namespace {

// Beside `velmora` in the build tree; in the programs folder (libexec) once installed, found relative
// to this program so an installed tree works wherever it is unpacked.
std::filesystem::path find_sibling(const std::filesystem::path& folder, std::string_view program) {
  std::error_code ignored;
  std::filesystem::path beside = folder / program;
  if (std::filesystem::exists(beside, ignored)) return beside;
  return (folder / VELMORA_PROGRAMS_FROM_BINDIR / program).lexically_normal();
}

}  // namespace

int exec_sibling(std::string_view program, std::string_view what, std::span<char* const> args) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "velmora: cannot locate the program folder: " << error.message() << "\n";
    return 1;
  }
  const std::string path = find_sibling(self.parent_path(), program).string();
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
