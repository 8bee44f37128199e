// Downloads the data files over HTTP(S) with libcurl, streaming each body to a temporary file.
#include "files/download_manager.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "files/file_io.hpp"

#ifndef VELMORA_DATA_URL
#error "VELMORA_DATA_URL must name the data server's base address"
#endif

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CHUNK_BYTES = 16 * 1024;

// Reason phrases as registered, so the text does not depend on what a server (or HTTP/2) sends.
std::string_view standard_reason(long code) {
  switch (code) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return {};
  }
}

std::string status_text(long code, const std::string& server_reason) {
  std::string_view reason = standard_reason(code);
  if (reason.empty()) reason = server_reason;
  return reason.empty() ? fmt::format("HTTP {}", code) : fmt::format("HTTP {} {}", code, reason);
}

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

// Size as the file system reports it; nullopt when nothing is there. Anything but a regular file
// (a folder named like a data file, say) counts as empty, so it is never taken for a download.
std::optional<std::uint64_t> present_size(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return std::nullopt;
  if (!fs::is_regular_file(st)) return 0;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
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

// One GET of `address` into `temporary`, renamed to `destination` when complete; the byte count.
Result<std::uint64_t> attempt(const std::string& address, const fs::path& temporary, const fs::path& destination,
                              std::chrono::milliseconds timeout) {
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
  if (t.refused_status) return failure(ErrorCode::network, status_text(t.status, t.reason));
  if (t.refused_html) return failure(ErrorCode::network, "سرور به جای فایل داده یک صفحه HTML فرستاد");
  if (!t.write_error.empty()) return failure(ErrorCode::io, t.write_error);
  if (t.content_length && t.bytes < *t.content_length && (rc == CURLE_OK || rc == CURLE_PARTIAL_FILE)) {
    return failure(ErrorCode::network, fmt::format("دریافت ناقص ماند: {} بایت از {} بایت", t.bytes, *t.content_length));
  }
  if (rc != CURLE_OK) return failure(ErrorCode::network, errbuf[0] != '\0' ? std::string(errbuf) : std::string(api.easy_strerror(rc)));
  if (t.status < 200 || t.status > 299) return failure(ErrorCode::network, status_text(t.status, t.reason));
  if (t.bytes == 0) return failure(ErrorCode::network, "فایل خالی دریافت شد");
  if (Status moved = t.out->move_to(destination); !moved) return moved.failure();
  return t.bytes;
}

// The bundled samples are a few kilobytes and the whole files hundreds, so sizes settle most cases unread.
bool same_contents(const fs::path& a, const fs::path& b) {
  if (present_size(a) != present_size(b)) return false;
  const Result<std::string> left = read_whole_file(a);
  const Result<std::string> right = read_whole_file(b);
  return left && right && left.value() == right.value();
}

// Whether `path` still holds the sample the installation seeded for this row.
bool is_bundled_sample(const DataFile& file, const fs::path& path, const fs::path& seed_folder) {
  return file.sample_bundled && !seed_folder.empty() &&
         same_contents(path, seed_folder / fs::path(std::string(file.local_name)));
}

// One download per destination at a time in this process: a second call for the same file (another
// tab, or dl_fetch beside dl_ensure_required) waits, then finds the file there.
std::mutex& destination_lock(const fs::path& destination) {
  static std::mutex registry_lock;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;  // one per file ever downloaded
  std::lock_guard hold(registry_lock);
  std::unique_ptr<std::mutex>& lock = locks[fs::absolute(destination).lexically_normal().string()];
  if (!lock) lock = std::make_unique<std::mutex>();
  return *lock;
}

}  // namespace

std::span<const Mirror> data_mirrors() {
  static const std::array<Mirror, 1> mirrors{{{"Tirzal Download", VELMORA_DATA_URL}}};
  return mirrors;
}

const DataFile* find_data_file(std::string_view key) {
  const auto it = std::find_if(DATA_FILES.begin(), DATA_FILES.end(), [&](const DataFile& f) { return f.key == key; });
  return it == DATA_FILES.end() ? nullptr : &*it;
}

std::string byte_size_text(std::uint64_t bytes) {
  if (bytes < 1024) return fmt::format("{} بایت", bytes);
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} کیلوبایت", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.2f} مگابایت", static_cast<double>(bytes) / 1048576.0);
}

std::string approx_size_text(std::uint32_t kilobytes) {
  if (kilobytes < 1024) return fmt::format("{} کیلوبایت", kilobytes);
  return fmt::format("{:.1f} مگابایت", static_cast<double>(kilobytes) / 1024.0);
}

std::string mirror_address(const Mirror& mirror, std::string_view remote_path) {
  while (remote_path.starts_with('/')) remote_path.remove_prefix(1);
  return fmt::format("{}/{}", mirror.base_url, remote_path);
}

Result<std::string> download_file(const DataFile& file, const fs::path& data_folder, const Diagnostics& diagnostics,
                                  std::span<const Mirror> mirrors, std::chrono::milliseconds timeout,
                                  const fs::path& seed_folder) {
  const fs::path destination = data_folder / fs::path(std::string(file.local_name));
  const std::lock_guard one_at_a_time(destination_lock(destination));
  if (const auto size = present_size(destination);
      size && *size > 0 && !is_bundled_sample(file, destination, seed_folder)) {
    return fmt::format("✅ «{}» از قبل موجود است ({})", file.title, byte_size_text(*size));
  }
  const fs::path temporary = data_folder / fs::path(fmt::format("{}.partial", file.local_name));

  std::string last_error;
  for (const Mirror& mirror : mirrors) {
    const std::string address = mirror_address(mirror, file.remote_path);
    diagnostics(fmt::format("[dl] try {} -> {}", mirror.label, address));
    const Result<std::uint64_t> result = [&]() -> Result<std::uint64_t> {
      try {
        return attempt(address, temporary, destination, timeout);
      } catch (const std::exception& e) {
        return failure(ErrorCode::network, e.what());
      }
    }();
    if (result) {
      return fmt::format("✅ «{}» از «{}» دانلود شد ({})", file.title, mirror.label, byte_size_text(result.value()));
    }
    last_error = fmt::format("{}: {}", mirror.label, result.error());
    std::error_code ignored;
    fs::remove(temporary, ignored);
    diagnostics(fmt::format("[dl] fail {}: {}", mirror.label, result.error()));
  }
  return failure(ErrorCode::network, fmt::format("❌ همه میرور\u200cها شکست خوردند. آخرین خطا: {}", last_error));
}

nlohmann::json dl_status(const fs::path& data_folder, const fs::path& seed_folder) {
  const std::string folder = data_folder.string();
  nlohmann::json records = nlohmann::json::array();
  for (const DataFile& file : DATA_FILES) {
    const fs::path path = data_folder / fs::path(std::string(file.local_name));
    const auto size = present_size(path);
    const std::uint64_t bytes = size.value_or(0);
    records.push_back({
        {"key", file.key},
        {"title", file.title},
        {"path", path.string()},
        {"exists", size.has_value()},
        {"size_bytes", bytes},
        {"size_human", byte_size_text(bytes)},
        {"approx_human", approx_size_text(file.approx_kb)},
        {"required", file.required},
        {"sample", size.has_value() && is_bundled_sample(file, path, seed_folder)},
        {"data_dir", folder},
    });
  }
  return records;
}

Result<std::string> dl_fetch(std::string_view key, const fs::path& data_folder, const Diagnostics& diagnostics,
                             std::span<const Mirror> mirrors, std::chrono::milliseconds timeout,
                             const fs::path& seed_folder) {
  const DataFile* file = find_data_file(key);
  if (file == nullptr) return failure(ErrorCode::bad_argument, fmt::format("فایل ناشناخته: {}", key));
  return download_file(*file, data_folder, diagnostics, mirrors, timeout, seed_folder);
}

Result<std::string> dl_ensure_required(const fs::path& data_folder, const Diagnostics& diagnostics,
                                       std::span<const Mirror> mirrors, std::chrono::milliseconds timeout) {
  std::string report;
  for (const DataFile& file : DATA_FILES) {
    if (!file.required) continue;
    Result<std::string> one = download_file(file, data_folder, diagnostics, mirrors, timeout);
    if (!one) return failure(one.code(), fmt::format("فایل اجباری «{}» دانلود نشد: {}", file.title, one.error()));
    report += one.value();
    report += '\n';
  }
  return report;
}

}  // namespace velmora
