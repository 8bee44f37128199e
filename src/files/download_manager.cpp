// The data files: their table and status, the mirrors tried in turn, and the download commands' texts.
#include "files/download_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "files/data_transfer.hpp"
#include "files/file_io.hpp"

#ifndef VELMORA_DATA_URL
#error "VELMORA_DATA_URL must name the data server's base address"
#endif

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Reason phrases as registered, so the text does not depend on what a server (or HTTP/2) sends.
std::string_view standard_reason(long code) {
  // The returned views point at string literals, so they stay valid after the call. A code absent
  // from the table gives an empty view, which is how http_status_text knows to fall back on the
  // server's own words.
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

}  // namespace

// For 404 the table wins even when the server sent other words. For 599, absent from the table, a
// server reason of "Busy" gives "HTTP 599 Busy" and an empty one gives "HTTP 599". A status line
// without a readable number reaches here as code 0.
std::string http_status_text(long code, const std::string& server_reason) {
  std::string_view reason = standard_reason(code);
  if (reason.empty()) reason = server_reason;
  return reason.empty() ? fmt::format("HTTP {}", code) : fmt::format("HTTP {} {}", code, reason);
}

namespace {

// Size as the file system reports it; nullopt when nothing is there. Anything but a regular file
// (a folder named like a data file, say) counts as empty, so it is never taken for a download.
std::optional<std::uint64_t> present_size(const fs::path& path) {
  std::error_code ec;
  // status() follows links, so a link whose target is gone reads as nothing there. A path whose
  // status cannot be read gives nullopt as well.
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return std::nullopt;
  if (!fs::is_regular_file(st)) return 0;
  const auto size = fs::file_size(path, ec);
  // A file whose size cannot be read counts as empty too, so download_file fetches it again
  // instead of keeping it.
  return ec ? 0 : size;
}

// The bundled samples are a few kilobytes and the whole files hundreds, so sizes settle most cases unread.
bool same_contents(const fs::path& a, const fs::path& b) {
  // Two missing paths compare equal here, as nullopt equals nullopt, so this test alone does not
  // prove that the files match; the reads below decide.
  if (present_size(a) != present_size(b)) return false;
  const Result<std::string> left = read_whole_file(a);
  const Result<std::string> right = read_whole_file(b);
  // A failed read counts as a difference. For download_file that means the file is not recognised
  // as a sample, so a non-empty one is kept rather than replaced.
  return left && right && left.value() == right.value();
}

// Whether `path` still holds the sample the installation seeded for this row.
bool is_bundled_sample(const DataFile& file, const fs::path& path, const fs::path& seed_folder) {
  // The two cheap tests come first: with no seed folder, or for a row without a bundled sample,
  // neither file is read.
  return file.sample_bundled && !seed_folder.empty() &&
         same_contents(path, seed_folder / fs::path(std::string(file.local_name)));
}

// One download per destination at a time in this process: a second call for the same file (another
// tab, or dl_fetch beside dl_ensure_required) waits, then finds the file there.
std::mutex& destination_lock(const fs::path& destination) {
  static std::mutex registry_lock;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;  // one per file ever downloaded
  // Guards the map alone and is released on return. The caller locks the returned mutex
  // afterwards, so a long download of one file does not hold up another.
  std::lock_guard hold(registry_lock);
  // The key is the absolute, normalised path, so "data/x/../words.txt" and "data/words.txt" share
  // one lock. Entries are never erased and each mutex sits on the heap, so the returned reference
  // stays valid while the map grows.
  std::unique_ptr<std::mutex>& lock = locks[fs::absolute(destination).lexically_normal().string()];
  if (!lock) lock = std::make_unique<std::mutex>();
  return *lock;
}

}  // namespace

std::span<const Mirror> data_mirrors() {
  // Static, because the returned span only refers to the array and must not outlive it.
  static const std::array<Mirror, 1> mirrors{{{"Tirzal Download", VELMORA_DATA_URL}}};
  return mirrors;
}

// The key must match exactly. The result points into DATA_FILES, so the caller does not own it,
// and null means an unknown key.
const DataFile* find_data_file(std::string_view key) {
  const auto it = std::find_if(DATA_FILES.begin(), DATA_FILES.end(), [&](const DataFile& f) { return f.key == key; });
  return it == DATA_FILES.end() ? nullptr : &*it;
}

std::string byte_size_text(std::uint64_t bytes) {
  if (bytes < 1024) return fmt::format("{} بایت", bytes);
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} کیلوبایت", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.2f} مگابایت", static_cast<double>(bytes) / 1048576.0);
}

// The input is already in kilobytes, so 1536 here means 1.5 megabytes.
std::string approx_size_text(std::uint32_t kilobytes) {
  if (kilobytes < 1024) return fmt::format("{} کیلوبایت", kilobytes);
  return fmt::format("{:.1f} مگابایت", static_cast<double>(kilobytes) / 1024.0);
}

// Leading slashes of the remote path are dropped, so "/a/b.txt" and "a/b.txt" give the same
// address. The base address is used as it stands and should not end in a slash.
std::string mirror_address(const Mirror& mirror, std::string_view remote_path) {
  while (remote_path.starts_with('/')) remote_path.remove_prefix(1);
  return fmt::format("{}/{}", mirror.base_url, remote_path);
}

Result<std::string> download_file(const DataFile& file, const fs::path& data_folder, const Diagnostics& diagnostics,
                                  std::span<const Mirror> mirrors, std::chrono::milliseconds timeout,
                                  const fs::path& seed_folder) {
  const fs::path destination = data_folder / fs::path(std::string(file.local_name));
  // Taken before the presence check and held until return. Otherwise two calls could both find the
  // file missing and write the same temporary file at once.
  const std::lock_guard one_at_a_time(destination_lock(destination));
  // A missing file, an empty one and an untouched bundled sample all go on to the download; other
  // content is kept and the network is not used.
  if (const auto size = present_size(destination);
      size && *size > 0 && !is_bundled_sample(file, destination, seed_folder)) {
    return fmt::format("✅ «{}» از قبل موجود است ({})", file.title, byte_size_text(*size));
  }
  // Beside the destination, so the final rename stays within one folder. The name is fixed per
  // file, which the lock above makes workable.
  const fs::path temporary = data_folder / fs::path(fmt::format("{}.partial", file.local_name));

  std::string last_error;
  for (const Mirror& mirror : mirrors) {
    const std::string address = mirror_address(mirror, file.remote_path);
    diagnostics(fmt::format("[dl] try {} -> {}", mirror.label, address));
    // An exception becomes an ordinary failure of this mirror, so the loop still reaches the next
    // one.
    const Result<std::uint64_t> result = [&]() -> Result<std::uint64_t> {
      try {
        return transfer_data_file(address, temporary, destination, timeout);
      } catch (const std::exception& e) {
        return failure(ErrorCode::network, e.what());
      }
    }();
    if (result) {
      return fmt::format("✅ «{}» از «{}» دانلود شد ({})", file.title, mirror.label, byte_size_text(result.value()));
    }
    last_error = fmt::format("{}: {}", mirror.label, result.error());
    // The transfer may have failed before creating the temporary file; with an error code,
    // remove() does not throw over that or a failed deletion.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    diagnostics(fmt::format("[dl] fail {}: {}", mirror.label, result.error()));
  }
  // The code is network even if the last mirror failed on a disk write; the text carries the real
  // cause. With no mirrors given, that cause is empty.
  return failure(ErrorCode::network, fmt::format("❌ همه میرور\u200cها شکست خوردند. آخرین خطا: {}", last_error));
}

// Reads the disk without taking the download lock, so it does not wait for a running transfer.
// Records follow the order of DATA_FILES.
nlohmann::json dl_status(const fs::path& data_folder, const fs::path& seed_folder) {
  const std::string folder = data_folder.string();
  nlohmann::json records = nlohmann::json::array();
  for (const DataFile& file : DATA_FILES) {
    const fs::path path = data_folder / fs::path(std::string(file.local_name));
    const auto size = present_size(path);
    const std::uint64_t bytes = size.value_or(0);
    // "exists" with a size of 0 means an empty file or something that is not a regular file; a
    // missing one has "exists" false. Neither an empty file nor a sample stops download_file from
    // fetching.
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
  // An unknown key is refused before a lock is taken or a mirror tried.
  if (file == nullptr) return failure(ErrorCode::bad_argument, fmt::format("فایل ناشناخته: {}", key));
  return download_file(*file, data_folder, diagnostics, mirrors, timeout, seed_folder);
}

// Files are handled one after another and the first failure ends the run. Those already fetched
// stay on disk, so a repeated call finds them present and goes on from there.
Result<std::string> dl_ensure_required(const fs::path& data_folder, const Diagnostics& diagnostics,
                                       std::span<const Mirror> mirrors, std::chrono::milliseconds timeout) {
  std::string report;
  for (const DataFile& file : DATA_FILES) {
    if (!file.required) continue;
    Result<std::string> one = download_file(file, data_folder, diagnostics, mirrors, timeout);
    // Keeps the inner error code and names the file; the lines gathered so far are dropped.
    if (!one) return failure(one.code(), fmt::format("فایل اجباری «{}» دانلود نشد: {}", file.title, one.error()));
    // One line per required file, whether downloaded now or already there, each ending in a
    // newline.
    report += one.value();
    report += '\n';
  }
  return report;
}

}  // namespace velmora
