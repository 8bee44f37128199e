// The native data-file transfer: libcurl, streaming each body to a temporary file.
#include "files/data_transfer.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "files/file_io.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CHUNK_BYTES = 16 * 1024;

// libcurl is opened on the first download rather than linked: linking it (and its TLS libraries)
// made every start of the program pay for loading them, though most runs never download.
constexpr const char* CURL_LIBRARY = "libcurl.so.4";

struct CurlApi {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  // Variadic as libcurl declares it, so each option's value is passed exactly as curl reads it.
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...) = nullptr;
  CURLcode (*easy_perform)(CURL* handle) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  void (*easy_cleanup)(CURL* handle) = nullptr;
  std::string error;  // why the library is unusable; empty when every function above is set

  bool usable() const { return error.empty(); }
};

template <typename Function>
bool bind_symbol(void* library, const char* name, Function& target) {
  target = reinterpret_cast<Function>(::dlsym(library, name));
  return target != nullptr;
}

CurlApi unusable_curl(std::string_view reason) {
  CurlApi api;
  api.error = fmt::format("کتابخانهٔ {} بارگذاری نشد: {}", CURL_LIBRARY, reason);
  return api;
}

CurlApi load_curl() {
  CurlApi api;
  void* library = ::dlopen(CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);  // kept open for the process's life
  if (library == nullptr) {
    const char* reason = ::dlerror();
    return unusable_curl(reason != nullptr ? reason : "dlopen failed");
  }
  const bool complete = bind_symbol(library, "curl_global_init", api.global_init) &&
                        bind_symbol(library, "curl_easy_init", api.easy_init) &&
                        bind_symbol(library, "curl_easy_setopt", api.easy_setopt) &&
                        bind_symbol(library, "curl_easy_perform", api.easy_perform) &&
                        bind_symbol(library, "curl_easy_strerror", api.easy_strerror) &&
                        bind_symbol(library, "curl_easy_cleanup", api.easy_cleanup);
  if (!complete) {
    const char* reason = ::dlerror();
    return unusable_curl(reason != nullptr ? reason : "a curl function is missing");
  }
  if (const CURLcode rc = api.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    return unusable_curl(api.easy_strerror(rc));
  }
  return api;
}

// Loaded and initialised once, by whichever download comes first (thread-safe as a local static).
const CurlApi& curl_api() {
  static const CurlApi api = load_curl();
  return api;
}

struct Transfer {
  fs::path temporary;
  std::optional<TemporaryFile> out;
  std::uint64_t bytes = 0;
  long status = 0;
  std::string reason;
  std::optional<std::uint64_t> content_length;
  bool html = false;
  bool refused_status = false;  // aborted because the status was an error
  bool refused_html = false;    // aborted because a web page came instead of the file
  std::string write_error;
};

// The value of a header line when its name is `name` (compared without case), else nullopt.
std::optional<std::string_view> header_value(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
  }
  std::string_view value = line.substr(name.size() + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  return value;
}

bool is_html(std::string_view content_type) {
  content_type = content_type.substr(0, content_type.find(';'));
  while (!content_type.empty() && content_type.back() == ' ') content_type.remove_suffix(1);
  constexpr std::string_view html = "text/html";
  return content_type.size() == html.size() &&
         std::equal(html.begin(), html.end(), content_type.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // "HTTP/1.1 404 Not Found\r\n"; a new block starts with every redirect or interim answer.
    t.status = 0;
    t.reason.clear();
    t.content_length.reset();
    t.html = false;
    const auto space = line.find(' ');
    if (space != std::string_view::npos) {
      std::string_view rest = line.substr(space + 1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
      long code = 0;
      std::size_t i = 0;
      for (; i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9'; ++i) code = code * 10 + (rest[i] - '0');
      t.status = code;
      if (i < rest.size() && rest[i] == ' ') t.reason = std::string(rest.substr(i + 1));
    }
  } else if (line == "\r\n" || line == "\n") {
    // End of a header block: an error answer is final, so stop before its body arrives.
    if (t.status >= 400 || t.status < 100) {
      t.refused_status = true;
      return 0;
    }
    // A captive portal answers 200 with its login page; no data file is a web page.
    if (t.status >= 200 && t.status <= 299 && t.html) {
      t.refused_html = true;
      return 0;
    }
  } else if (const auto length = header_value(line, "content-length")) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), value);
    if (error == std::errc() && end == length->data() + length->size()) t.content_length = value;
  } else if (const auto type = header_value(line, "content-type")) {
    t.html = is_html(*type);
  }
  return n;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t.status < 200 || t.status > 299) return n;  // an unfollowed redirect's body is not the file
  if (!t.out) {
    // Created only once a body arrives. A leftover from an interrupted run, or anything planted under the
    // name, goes first: the new file is made afresh and never written through a link.
    ::unlink(t.temporary.c_str());
    Result<TemporaryFile> created = TemporaryFile::create(t.temporary);
    if (!created) {
      t.write_error = created.error();
      return 0;
    }
    t.out.emplace(std::move(created).value());
  }
  if (Status written = t.out->write(std::string_view(data, n)); !written) {
    t.write_error = written.error();
    return 0;
  }
  t.bytes += n;
  return n;
}

struct CurlHandle {
  const CurlApi& curl;
  CURL* handle = curl.easy_init();
  ~CurlHandle() {
    if (handle != nullptr) curl.easy_cleanup(handle);
  }
};

}  // namespace

// One GET of `address` into `temporary`, renamed to `destination` when complete; the byte count.
Result<std::uint64_t> transfer_data_file(const std::string& address, const fs::path& temporary,
                                         const fs::path& destination, std::chrono::milliseconds timeout) {
  const CurlApi& api = curl_api();
  if (!api.usable()) return failure(ErrorCode::network, api.error);
  CurlHandle curl{api};
  if (curl.handle == nullptr) return failure(ErrorCode::network, "curl_easy_init failed");
  Transfer t;
  t.temporary = temporary;
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* h = curl.handle;
  api.easy_setopt(h, CURLOPT_URL, address.c_str());
  api.easy_setopt(h, CURLOPT_HTTPGET, 1L);
  api.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  api.easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  api.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  api.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts must not use signals in a worker thread
  api.easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(CHUNK_BYTES));
  api.easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  api.easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  api.easy_setopt(h, CURLOPT_HEADERDATA, &t);
  api.easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  api.easy_setopt(h, CURLOPT_WRITEDATA, &t);

  const CURLcode rc = api.easy_perform(h);
  if (t.out && t.write_error.empty()) {
    if (Status flushed = t.out->finish(); !flushed) t.write_error = flushed.error();
  }
  if (t.refused_status) return failure(ErrorCode::network, http_status_text(t.status, t.reason));
  if (t.refused_html) return failure(ErrorCode::network, "سرور به جای فایل داده یک صفحه HTML فرستاد");
  if (!t.write_error.empty()) return failure(ErrorCode::io, t.write_error);
  if (t.content_length && t.bytes < *t.content_length && (rc == CURLE_OK || rc == CURLE_PARTIAL_FILE)) {
    return failure(ErrorCode::network, fmt::format("دریافت ناقص ماند: {} بایت از {} بایت", t.bytes, *t.content_length));
  }
  if (rc != CURLE_OK)
    return failure(ErrorCode::network, errbuf[0] != '\0' ? std::string(errbuf) : std::string(api.easy_strerror(rc)));
  if (t.status < 200 || t.status > 299) return failure(ErrorCode::network, http_status_text(t.status, t.reason));
  if (t.bytes == 0) return failure(ErrorCode::network, "فایل خالی دریافت شد");
  if (Status moved = t.out->move_to(destination); !moved) return moved.failure();
  return t.bytes;
}

}  // namespace velmora
