// Loopback HTTP front-end: embedded files, POST /invoke/COMMAND, and the checks that keep other pages out.
//
// Built on GNU libmicrohttpd with a thread per connection: the access handler sees the headers before
// any body byte, so a caller without the token is refused before it can upload anything, and a slow or
// idle connection only ties up its own thread, never the one serving the page.
#include "shell/serve.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/envelope.hpp"
#include "app/text_body.hpp"
#include "shell/command_runner.hpp"
#include "shell/embedded_assets.hpp"

namespace velmora {
namespace {

constexpr const char* TEXT_TYPE = "text/plain; charset=utf-8";
constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

// Enough for every command's arguments with text at its bound, small enough that no caller can make
// the server hold much; a row whose texts are declared longer (a whole book to search) gets room for them.
constexpr std::size_t MAX_BODY_BYTES = std::size_t{16} << 20;

std::size_t body_bound(std::string_view command) {
  const CommandRow* row = find_command(command);
  if (row == nullptr) return MAX_BODY_BYTES;
  std::size_t texts = 0;
  for (const ArgSpec& arg : row->args)
    if (arg.kind == ArgKind::text) texts += arg.max_bytes;
  // JSON writes a line break or a tab as two bytes.
  return std::max(MAX_BODY_BYTES, texts + texts / 8 + (std::size_t{1} << 20));
}
// Far more than a browser opens; each connection is a thread, so this also caps the threads.
constexpr unsigned MAX_CONNECTIONS = 256;
// Seconds without a byte before a connection is dropped (idle keep-alive and half-open alike).
constexpr unsigned IDLE_TIMEOUT_SECONDS = 30;

// Equal-time comparison, so the answer time tells nothing about how much of a guess was right.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Every value of a request header, in the order sent (names compare without case).
std::vector<std::string_view> header_values(MHD_Connection* connection, const char* name) {
  struct Search {
    const char* name;
    std::vector<std::string_view> found;
  } search{name, {}};
  MHD_get_connection_values(
      connection, MHD_HEADER_KIND,
      [](void* cls, MHD_ValueKind, const char* key, const char* value) {
        auto* s = static_cast<Search*>(cls);
        if (strcasecmp(key, s->name) == 0) s->found.emplace_back(value != nullptr ? value : "");
        return MHD_YES;
      },
      &search);
  return search.found;
}

using Headers = std::vector<std::pair<const char*, std::string>>;

MHD_Result respond(MHD_Connection* connection, unsigned status, const std::string& body, const char* type,
                   bool no_store = false, const Headers& more = {}) {
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  // Nothing of ours is to be read as another type or shown inside another site's frame.
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Content-Security-Policy", "frame-ancestors 'none'");
  if (no_store) MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  for (const auto& [name, value] : more) MHD_add_response_header(response, name, value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return queued;
}

MHD_Result respond_too_large(MHD_Connection* connection, std::size_t bound) {
  // In the answer's own shape, so the page shows the text instead of a bare status.
  const std::string answer = envelope_text(
      failure(ErrorCode::too_large,
              fmt::format("درخواست بزرگ\u200cتر از {} مگابایت است و پذیرفته نمی\u200cشود.", bound >> 20)));
  return respond(connection, MHD_HTTP_CONTENT_TOO_LARGE, answer, JSON_TYPE);
}

bool announces_body(MHD_Connection* connection) {
  const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr ||
         (length != nullptr && std::string_view(length) != "0");
}

// A request whose headers passed. Answered on the handler's last call, once the request is complete:
// an answer given earlier makes the server close the connection instead of keeping it alive.
struct PendingRequest {
  std::string url;
  std::string command;  // empty for a file
  std::string body;
  bool too_large = false;
  std::size_t bound = MAX_BODY_BYTES;
  std::string text_key = {};  // the argument whose text follows the JSON in the body, if any
};

void set_no_delay(MHD_Connection* connection) {
  // Small answers on a kept-alive connection must not wait for the client's delayed ACK (about 40 ms a
  // call). libmicrohttpd 0.9.75 toggles the option around its own sends; this keeps it on whatever
  // another version's heuristics do.
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  if (info == nullptr) return;
  const int one = 1;
  setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

using Clock = std::chrono::steady_clock;

// Where a connection is in its request, as the watch sees it.
struct ConnectionState {
  enum class Phase { headers, body, answering };
  int fd = -1;
  Phase phase = Phase::headers;
  Clock::time_point since;    // when the current phase began
  Clock::duration allowed{};  // how long the headers may take in this phase
  std::size_t body_bytes = 0;
};

}  // namespace

struct ServeServer::Impl {
  Impl(AppContext& context, std::string secret, ServeLimits bounds)
      : runner(context), token(std::move(secret)), limits(bounds) {}

  ~Impl() {
    if (listen_fd >= 0) close(listen_fd);
  }

  // The status that refuses a request from its headers alone, or 0 when it may go on. Host and Origin
  // must name this server, so a page from anywhere else (or a rebound DNS name) gets 403; a request
  // that names its host twice is malformed, whichever copy a check would read.
  unsigned refusal(MHD_Connection* connection) const {
    const auto hosts = header_values(connection, MHD_HTTP_HEADER_HOST);
    const auto origins = header_values(connection, MHD_HTTP_HEADER_ORIGIN);
    if (hosts.size() > 1 || origins.size() > 1) return MHD_HTTP_BAD_REQUEST;
    const std::string numeric = fmt::format("127.0.0.1:{}", port);
    const std::string named = fmt::format("localhost:{}", port);
    if (hosts.empty() || (hosts[0] != numeric && hosts[0] != named)) return MHD_HTTP_FORBIDDEN;
    if (!origins.empty() && origins[0] != "http://" + numeric && origins[0] != "http://" + named) {
      return MHD_HTTP_FORBIDDEN;
    }
    return 0;
  }

  bool has_token(MHD_Connection* connection) const {
    const auto tokens = header_values(connection, "X-Velmora-Token");
    return tokens.size() == 1 && same_secret(tokens[0], token);
  }

  // ── the watch: a connection has a bounded time for its headers and a minimum rate for its body, and
  // connections that are not being answered may hold only part of the slots, so a drip of partial
  // requests never keeps a real one out. Dropping is a shutdown of the socket; the connection's own
  // thread then sees the end and closes it.

  void on_connection(MHD_Connection* connection, void** socket_context, MHD_ConnectionNotificationCode code) {
    std::lock_guard lock(watch_mutex);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      set_no_delay(connection);
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      auto* state = new ConnectionState{info != nullptr ? info->connect_fd : -1, ConnectionState::Phase::headers,
                                        Clock::now(), limits.header_time, 0};
      *socket_context = state;
      watched.insert(state);
    } else {
      // Sent before the socket is closed, so the watch never shuts down a number reused by another.
      auto* state = static_cast<ConnectionState*>(*socket_context);
      watched.erase(state);
      delete state;
      *socket_context = nullptr;
    }
  }

  static ConnectionState* state_of(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<ConnectionState*>(info->socket_context) : nullptr;
  }

  void enter(MHD_Connection* connection, ConnectionState::Phase phase, Clock::duration allowed = {}) {
    std::lock_guard lock(watch_mutex);
    if (ConnectionState* state = state_of(connection)) {
      state->phase = phase;
      state->since = Clock::now();
      state->allowed = allowed;
      state->body_bytes = 0;
    }
  }

  void received(MHD_Connection* connection, std::size_t bytes) {
    std::lock_guard lock(watch_mutex);
    if (ConnectionState* state = state_of(connection)) state->body_bytes += bytes;
  }

  // A request finished: the connection may wait for the next one as long as an idle one may, then
  // has the usual time for its headers.
  void request_done(MHD_Connection* connection) {
    enter(connection, ConnectionState::Phase::headers, std::chrono::seconds(IDLE_TIMEOUT_SECONDS) + limits.header_time);
  }

  bool overdue(const ConnectionState& state, Clock::time_point now) const {
    const auto taken = now - state.since;
    if (state.phase == ConnectionState::Phase::headers) return taken > state.allowed;
    if (state.phase == ConnectionState::Phase::body) {
      const auto earned = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(static_cast<double>(state.body_bytes) / limits.min_body_rate));
      return taken > limits.header_time + earned;
    }
    return false;
  }

  void watch(std::stop_token stop) {
    std::unique_lock lock(watch_mutex);
    while (!stop.stop_requested()) {
      watch_wake.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; });
      const Clock::time_point now = Clock::now();
      std::vector<ConnectionState*> waiting;
      for (ConnectionState* state : watched) {
        if (state->fd < 0) continue;
        if (overdue(*state, now)) {
          drop(*state);
        } else if (state->phase != ConnectionState::Phase::answering) {
          waiting.push_back(state);
        }
      }
      // Over the share: the longest waiting go first; a real request's headers arrive at once.
      if (waiting.size() > limits.waiting_share) {
        std::sort(waiting.begin(), waiting.end(),
                  [](const ConnectionState* a, const ConnectionState* b) { return a->since < b->since; });
        for (std::size_t i = 0; i < waiting.size() - limits.waiting_share; ++i) drop(*waiting[i]);
      }
    }
  }

  static void drop(ConnectionState& state) {
    ::shutdown(state.fd, SHUT_RDWR);
    state.fd = -1;
  }

  MHD_Result on_request(MHD_Connection* connection, std::string_view url, std::string_view method, const char* upload,
                        std::size_t* upload_size, void** state) {
    if (*state == nullptr) {
      enter(connection, ConnectionState::Phase::body);
      const MHD_Result result = on_headers(connection, url, method, state);
      if (*state == nullptr) enter(connection, ConnectionState::Phase::answering);
      return result;
    }
    auto& pending = *static_cast<PendingRequest*>(*state);
    if (*upload_size != 0) {
      received(connection, *upload_size);
      // A chunked body announces no length. This server cannot answer in the middle of a body, so the
      // rest of an oversized one is read and dropped; only a caller with the token gets this far.
      if (pending.body.size() + *upload_size > pending.bound) pending.too_large = true;
      if (pending.too_large) {
        pending.body = std::string();
      } else {
        pending.body.append(upload, *upload_size);
      }
      *upload_size = 0;
      return MHD_YES;
    }
    enter(connection, ConnectionState::Phase::answering);
    if (pending.command.empty()) return respond_with_asset(connection, pending.url);
    if (pending.too_large) return respond_too_large(connection, pending.bound);
    return respond(connection, MHD_HTTP_OK, invoke(pending), JSON_TYPE, true);
  }

  // The first call, with the headers only: every refusal is decided here, before the body is read.
  MHD_Result on_headers(MHD_Connection* connection, std::string_view url, std::string_view method, void** state) {
    if (const unsigned status = refusal(connection)) {
      return respond(connection, status, status == MHD_HTTP_FORBIDDEN ? "forbidden" : "bad request", TEXT_TYPE);
    }
    if (method == MHD_HTTP_METHOD_GET || method == MHD_HTTP_METHOD_HEAD) {
      // A file request has no body to read; one that announces a body is answered at once, which
      // closes the connection instead of reading it.
      if (announces_body(connection)) return respond_with_asset(connection, std::string(url));
      *state = new PendingRequest{std::string(url), {}, {}};
      return MHD_YES;
    }
    constexpr std::string_view INVOKE = "/invoke/";
    const std::string_view command = url.starts_with(INVOKE) ? url.substr(INVOKE.size()) : std::string_view();
    if (method != MHD_HTTP_METHOD_POST || command.empty() || command.find('/') != std::string_view::npos) {
      return respond(connection, MHD_HTTP_NOT_FOUND, "not found", TEXT_TYPE);
    }
    if (!has_token(connection)) return respond(connection, MHD_HTTP_FORBIDDEN, "forbidden", TEXT_TYPE);
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    std::size_t declared = 0;
    const std::size_t bound = body_bound(command);
    if (length != nullptr && std::from_chars(length, length + std::strlen(length), declared).ec == std::errc() &&
        declared > bound) {
      return respond_too_large(connection, bound);
    }
    const char* text_key = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, TEXT_ARGUMENT_HEADER);
    *state = new PendingRequest{std::string(url), std::string(command), {}, false, bound, text_key ? text_key : ""};
    return MHD_YES;
  }

  std::string invoke(PendingRequest& pending) {
    Result<nlohmann::json> args = request_arguments(std::move(pending.body), pending.text_key);
    if (!args) return envelope_text(args.failure());
    std::promise<std::string> answer;
    auto answered = answer.get_future();
    // Task rows answer from a worker while this connection's thread waits.
    runner.run(pending.command, std::move(args).value(),
               [&answer](InvokeResult result) { answer.set_value(envelope_text(result)); });
    return answered.get();
  }

  MHD_Result respond_with_asset(MHD_Connection* connection, const std::string& path) const {
    const char* accepted = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING);
    auto asset =
        static_folder.empty() ? find_asset(path) : find_static_file(static_folder, path, accepted ? accepted : "");
    if (!asset) return respond(connection, MHD_HTTP_NOT_FOUND, asset_not_found_message(path), TEXT_TYPE);
    Headers encoding;
    if (!asset->content_encoding.empty())
      encoding.emplace_back(MHD_HTTP_HEADER_CONTENT_ENCODING, std::string(asset->content_encoding));
    if (asset->varies_by_encoding) encoding.emplace_back(MHD_HTTP_HEADER_VARY, "Accept-Encoding");
    return respond(connection, MHD_HTTP_OK, asset->body, std::string(asset->content_type).c_str(), false, encoding);
  }

  CommandRunner runner;
  std::string token;
  std::filesystem::path static_folder;  // set before listen(), read only after
  ServeLimits limits;
  std::mutex watch_mutex;
  std::condition_variable_any watch_wake;
  std::unordered_set<ConnectionState*> watched;
  int listen_fd = -1;  // ours until the daemon takes it
  int port = 0;
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
};

ServeServer::ServeServer(AppContext& context, std::string token, ServeLimits limits)
    : impl_(std::make_unique<Impl>(context, std::move(token), limits)) {}

ServeServer::~ServeServer() { stop(); }

void ServeServer::serve_folder(std::filesystem::path folder) { impl_->static_folder = std::move(folder); }

Status ServeServer::bind(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return failure(ErrorCode::io, fmt::format("گوش دادن روی 127.0.0.1:{} ممکن نشد: {}", port, std::strerror(errno)));
  // SO_REUSEADDR only lets a restart take a port still in TIME_WAIT; unlike SO_REUSEPORT it never
  // lets a second server listen beside a running one.
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    const int error = errno;
    close(fd);
    if (error == EADDRINUSE) {
      return failure(ErrorCode::io,
                     fmt::format("درگاه {} گرفته است: برنامهٔ دیگری روی 127.0.0.1:{} گوش می\u200cدهد.", port, port));
    }
    return failure(ErrorCode::io, fmt::format("گوش دادن روی 127.0.0.1:{} ممکن نشد: {}", port, std::strerror(error)));
  }
  impl_->listen_fd = fd;
  impl_->port = ntohs(address.sin_port);
  return Done{};
}

int ServeServer::port() const { return impl_->port; }
const std::string& ServeServer::token() const { return impl_->token; }
std::string ServeServer::address() const {
  return fmt::format("http://127.0.0.1:{}/#token={}", impl_->port, impl_->token);
}

Status ServeServer::listen() {
  Impl& impl = *impl_;
  std::unique_lock lock(impl.mutex);
  if (impl.stopping) return Done{};
  const auto handler = [](void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                          const char* upload, std::size_t* upload_size, void** state) {
    return static_cast<Impl*>(cls)->on_request(connection, url, method, upload, upload_size, state);
  };
  const auto notify_connection = [](void* cls, MHD_Connection* connection, void** socket_context,
                                    MHD_ConnectionNotificationCode code) {
    static_cast<Impl*>(cls)->on_connection(connection, socket_context, code);
  };
  const auto notify_completed = [](void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
    delete static_cast<PendingRequest*>(*state);
    *state = nullptr;
    static_cast<Impl*>(cls)->request_done(connection);
  };
  MHD_Daemon* daemon = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD, 0, nullptr,
                                        nullptr, handler, &impl, MHD_OPTION_LISTEN_SOCKET, impl.listen_fd,
                                        MHD_OPTION_CONNECTION_LIMIT, MAX_CONNECTIONS, MHD_OPTION_CONNECTION_TIMEOUT,
                                        IDLE_TIMEOUT_SECONDS, MHD_OPTION_NOTIFY_CONNECTION, +notify_connection, &impl,
                                        MHD_OPTION_NOTIFY_COMPLETED, +notify_completed, &impl, MHD_OPTION_END);
  std::jthread watcher([&impl](std::stop_token stop) { impl.watch(stop); });
  if (daemon == nullptr) return failure(ErrorCode::internal, "the HTTP server did not start");
  impl.listen_fd = -1;  // the daemon closes it
  impl.stopped.wait(lock, [&impl] { return impl.stopping; });
  lock.unlock();
  // The watch ends first: stopping the daemon closes every connection it might shut down.
  watcher.request_stop();
  watcher.join();
  MHD_stop_daemon(daemon);
  return Done{};
}

void ServeServer::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stopped.notify_all();
}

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

std::optional<std::string> take_static_folder(std::vector<std::string_view>& args) {
  std::string folder;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--static") {
      if (std::next(it) == args.end()) return std::nullopt;
      folder = std::string(*std::next(it));
      it = args.erase(it, std::next(it, 2));
    } else if (it->starts_with("--static=")) {
      folder = std::string(it->substr(9));
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  return folder;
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

int run_serve(const std::vector<std::string_view>& arguments, const Diagnostics& diagnostics) {
  std::vector<std::string_view> args = arguments;
  const auto folder = take_static_folder(args);
  const auto port = folder ? parse_serve_port(args) : std::nullopt;
  if (!port) {
    std::cerr << "usage: velmora serve [--port N] [--static DIR]   (N from 0 to 65535; 0 or none: a free port;\n"
                 "       DIR: a folder to serve instead of the built-in interface, such as the web edition's)\n";
    return 2;
  }
  std::error_code ec;
  if (!folder->empty() && !std::filesystem::is_regular_file(std::filesystem::path(*folder) / "index.html", ec)) {
    std::cerr << "velmora serve: " << *folder << " has no index.html\n";
    return 2;
  }
  AppContext context;
  context.paths = PathResolver::from_environment();
  context.diagnostics = diagnostics;
  remove_stale_saves(context.paths);
  ServeServer server(context, make_token());
  if (!folder->empty()) server.serve_folder(*folder);
  if (Status bound = server.bind(*port); !bound) {
    std::cerr << "velmora serve: " << bound.error() << '\n';
    return 1;
  }
  std::cout << server.address() << std::endl;  // first line; flushed so a parent process can read it at once
  if (Status served = server.listen(); !served) {
    std::cerr << "velmora serve: " << served.error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace velmora
