// Browser mode: the interface and the command table on a loopback HTTP server (`velmora serve`).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.hpp"
#include "support/result.hpp"

namespace velmora {

// `velmora serve [--port N] [--static DIR]`; `args` are the words after "serve". Runs until killed.
int run_serve(const std::vector<std::string_view>& args, const Diagnostics& diagnostics);

// The port of `--port N` / `--port=N` (0 when absent: any free port); nothing for a malformed line.
std::optional<int> parse_serve_port(const std::vector<std::string_view>& args);

// The folder of `--static DIR` / `--static=DIR`, taken out of `args`; empty when absent. Nothing when the
// option has no folder after it.
std::optional<std::string> take_static_folder(std::vector<std::string_view>& args);

// 32 bytes from the operating system's random source, as hexadecimal.
std::string make_token();

// How long a connection may take over its request before it is dropped, and how many slots the
// connections not being answered may hold (the rest stay free for real requests).
struct ServeLimits {
  std::chrono::milliseconds header_time{10000};  // for the headers, and the grace before the body's rate counts
  double min_body_rate = 64 * 1024;              // bytes a second, on average, for a body
  std::size_t waiting_share = 128;               // of the 256 connections
};

// The server behind `velmora serve`, usable in-process by tests.
class ServeServer {
 public:
  ServeServer(AppContext& context, std::string token, ServeLimits limits = {});
  ~ServeServer();
  ServeServer(const ServeServer&) = delete;
  ServeServer& operator=(const ServeServer&) = delete;

  // Binds 127.0.0.1 only; port 0 picks a free one. Fails, with the reason, when the port cannot be had
  // (a port another server holds included).
  Status bind(int port);
  int port() const;
  const std::string& token() const;
  // What to open: http://127.0.0.1:PORT/#token=TOKEN
  std::string address() const;
  // Serves the files of `folder` (the web edition's site) instead of the embedded interface.
  void serve_folder(std::filesystem::path folder);
  // Serves until stop() is called from another thread.
  Status listen();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
