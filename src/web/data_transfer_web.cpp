// The web edition's data-file transfer: the browser's own request, made synchronously from the core's
// worker (a worker may block; the page never does). Where the browser refuses (no network, or a data server
// that does not allow pages of other sites to read it) the user gets a Persian sentence saying so.
#include "files/data_transfer.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "files/file_io.hpp"

namespace velmora {

namespace {

struct Reply {
  int outcome;  // 0 answered, 1 no request possible here, 2 refused by the browser
  int status;
  int html;
  char* body;  // malloc'd by the script below
  int length;
};

// clang-format off
EM_JS(void, web_get, (const char* address, int timeout_ms, Reply* reply), {
  const set = (offset, value) => { HEAP32[(reply >> 2) + offset] = value; };
  if (typeof XMLHttpRequest === "undefined" || typeof WorkerGlobalScope === "undefined") { set(0, 1); return; }
  const xhr = new XMLHttpRequest();
  try {
    xhr.open("GET", UTF8ToString(address), false);
    xhr.responseType = "arraybuffer";
    xhr.timeout = timeout_ms;
    xhr.send();
  } catch (e) { set(0, 2); return; }
  const type = (xhr.getResponseHeader("Content-Type") || "").split(";")[0].trim().toLowerCase();
  const bytes = new Uint8Array(xhr.response || new ArrayBuffer(0));
  const body = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, body);
  set(0, 0); set(1, xhr.status); set(2, type === "text/html" ? 1 : 0); set(3, body); set(4, bytes.length);
});
// clang-format on

}  // namespace

Result<std::uint64_t> transfer_data_file(const std::string& address, const std::filesystem::path& temporary,
                                         const std::filesystem::path& destination, std::chrono::milliseconds timeout) {
  Reply reply{};
  web_get(address.c_str(), static_cast<int>(timeout.count()), &reply);
  if (reply.outcome == 1) return failure(ErrorCode::network, "دریافت فایل در این محیط ممکن نیست");
  if (reply.outcome == 2) {
    return failure(ErrorCode::network,
                   "مرورگر نتوانست فایل را بگیرد: یا اینترنت در دسترس نیست یا سرور داده اجازهٔ دریافت از صفحهٔ "
                   "وب را نمی\u200cدهد. فایل را با برنامهٔ رومیزی دریافت کن.");
  }
  const std::unique_ptr<char, decltype(&std::free)> body(reply.body, &std::free);
  if (reply.status < 200 || reply.status > 299) return failure(ErrorCode::network, http_status_text(reply.status, {}));
  if (reply.html) return failure(ErrorCode::network, "سرور به جای فایل داده یک صفحه HTML فرستاد");
  if (reply.length == 0) return failure(ErrorCode::network, "فایل خالی دریافت شد");
  Result<TemporaryFile> file = TemporaryFile::create(temporary);
  if (!file) return file.failure();
  if (Status written = file.value().write(std::string_view(body.get(), static_cast<std::size_t>(reply.length)));
      !written) {
    return written.failure();
  }
  if (Status flushed = file.value().finish(); !flushed) return flushed.failure();
  if (Status moved = file.value().move_to(destination); !moved) return moved.failure();
  return static_cast<std::uint64_t>(reply.length);
}

}  // namespace velmora
