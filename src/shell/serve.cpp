// Loopback HTTP front-end: embedded files, POST /invoke/COMMAND, and the checks that keep other pages out.
#include "shell/serve.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <future>
#include <iostream>
#include <stdexcept>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "shell/command_runner.hpp"
#include "shell/embedded_assets.hpp"

namespace velmora {
namespace {

constexpr const char* TEXT_TYPE = "text/plain; charset=utf-8";
constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

// Equal-time comparison, so the answer time tells nothing about how much of a guess was right.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string encode_result(const InvokeResult& result) {
  nlohmann::json answer;
  answer["ok"] = result.ok;
  if (result.ok) {
    answer["value"] = result.value;
  } else {
    answer["error"] = result.error;
  }
  // Reports hold the input as typed, which need not be valid UTF-8; replace rather than fail.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

struct ServeServer::Impl {
  Impl(AppContext& context, std::string token) : runner(context), token(std::move(token)) {}

  // Host and Origin must name this server; a page from anywhere else (or a rebound DNS name) gets 403.
  bool trusted_request(const httplib::Request& req) const {
    const std::string host = req.get_header_value("Host");
    const std::string numeric = fmt::format("127.0.0.1:{}", port);
    const std::string named = fmt::format("localhost:{}", port);
    if (host != numeric && host != named) return false;
    if (req.has_header("Origin")) {
      const std::string origin = req.get_header_value("Origin");
      if (origin != "http://" + numeric && origin != "http://" + named) return false;
    }
    return true;
  }

  void handle_invoke(const httplib::Request& req, httplib::Response& res) {
    if (!same_secret(req.get_header_value("X-Velmora-Token"), token)) {
      res.status = 403;
      res.set_content("forbidden", TEXT_TYPE);
      return;
    }
    const std::string name = req.matches[1];
    nlohmann::json args = nlohmann::json::parse(req.body, nullptr, false);
    // A body that is not a JSON object goes on as raw bytes; the table rejects that for its keys.
    if (args.is_discarded()) args = req.body;
    std::promise<InvokeResult> answer;
    auto answered = answer.get_future();
    // Task rows answer from a worker while this connection's thread waits.
    runner.run(name, args, [&answer](InvokeResult result) { answer.set_value(std::move(result)); });
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    res.set_content(encode_result(answered.get()), JSON_TYPE);
  }

  static void handle_asset(const httplib::Request& req, httplib::Response& res) {
    auto asset = find_asset(req.path);
    if (!asset) {
      res.status = 404;
      res.set_content(asset_not_found_message(req.path), TEXT_TYPE);
      return;
    }
    res.status = 200;
    res.set_content(std::move(asset->body), std::string(asset->content_type));
  }

  CommandRunner runner;
  std::string token;
  httplib::Server server;
  int port = 0;
};

ServeServer::ServeServer(AppContext& context, std::string token)
    : impl_(std::make_unique<Impl>(context, std::move(token))) {
  Impl& impl = *impl_;
  impl.server.set_pre_routing_handler([&impl](const httplib::Request& req, httplib::Response& res) {
    if (impl.trusted_request(req)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 403;
    res.set_content("forbidden", TEXT_TYPE);
    return httplib::Server::HandlerResponse::Handled;
  });
  impl.server.Post(R"(/invoke/([^/]+))",
                   [&impl](const httplib::Request& req, httplib::Response& res) { impl.handle_invoke(req, res); });
  impl.server.Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) { Impl::handle_asset(req, res); });
  impl.server.set_payload_max_length(64u << 20);
}

ServeServer::~ServeServer() { stop(); }

bool ServeServer::bind(int port) {
  if (port == 0) {
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    return impl_->port > 0;
  }
  if (!impl_->server.bind_to_port("127.0.0.1", port)) return false;
  impl_->port = port;
  return true;
}

int ServeServer::port() const { return impl_->port; }
const std::string& ServeServer::token() const { return impl_->token; }
std::string ServeServer::address() const {
  return fmt::format("http://127.0.0.1:{}/#token={}", impl_->port, impl_->token);
}
void ServeServer::listen() { impl_->server.listen_after_bind(); }
void ServeServer::stop() { impl_->server.stop(); }

std::string make_token() {
  unsigned char bytes[32];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source for the access token");
    }
    filled += static_cast<std::size_t>(got);
  }
  std::string token;
  for (unsigned char b : bytes) token += fmt::format("{:02x}", b);
  return token;
}

std::optional<int> parse_serve_port(const std::vector<std::string_view>& args) {
  int port = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == "--port") {
      if (i + 1 == args.size()) return std::nullopt;
      value = args[++i];
    } else if (args[i].starts_with("--port=")) {
      value = args[i].substr(7);
    } else {
      return std::nullopt;
    }
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) return std::nullopt;
  }
  return port;
}

int run_serve(const std::vector<std::string_view>& args, const Diagnostics& diagnostics) {
  const auto port = parse_serve_port(args);
  if (!port) {
    std::cerr << "usage: velmora serve [--port N]   (N from 0 to 65535; 0 or none: a free port)\n";
    return 2;
  }
  AppContext context;
  context.paths = PathResolver::from_environment();
  context.diagnostics = diagnostics;
  ServeServer server(context, make_token());
  if (!server.bind(*port)) {
    std::cerr << fmt::format("velmora serve: cannot listen on 127.0.0.1:{}\n", *port);
    return 1;
  }
  std::cout << server.address() << std::endl;  // first line; flushed so a parent process can read it at once
  server.listen();
  return 0;
}

}  // namespace velmora
