// Text options of `velmora run`: checked against the row first, then read, each file once and in place.
#include "shell/text_arguments.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

#include <fmt/format.h>

#include "files/file_io.hpp"
#include "support/huge_pages.hpp"
#include "support/text_encoding.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr std::string_view kStandardInput = "@-";

std::string text_keys(const CommandRow& row) {
  std::string keys;
  for (const ArgSpec& arg : row.args) {
    if (arg.kind == ArgKind::text) keys += fmt::format("{}{}", keys.empty() ? "" : ", ", arg.key);
  }
  return keys.empty() ? std::string("none") : keys;
}

Result<TextOption> text_option(const CommandRow& row, std::string_view key, std::span<const std::string_view> rest) {
  const auto declared =
      std::find_if(row.args.begin(), row.args.end(), [&](const ArgSpec& arg) { return arg.key == key; });
  if (declared == row.args.end()) {
    return failure(ErrorCode::bad_argument, fmt::format("velmora: {} has no argument «{}»; its text arguments: {}",
                                                        row.name, key, text_keys(row)));
  }
  if (declared->kind != ArgKind::text) {
    return failure(ErrorCode::bad_argument,
                   fmt::format("velmora: «{}» of {} is not a text argument; give it in the JSON object "
                               "(its text arguments: {})",
                               key, row.name, text_keys(row)));
  }
  if (rest.empty()) {
    return failure(ErrorCode::bad_argument,
                   fmt::format("velmora: --{} needs a value: @FILE, @- for standard input, or the text itself", key));
  }
  return TextOption{key, rest.front()};
}

// What a user is told of a file that cannot be read: Persian for the faults a user can put right, the
// system's own text for anything else, as file_error_text says it of a file that cannot be written.
std::string read_error_text(int error) {
  switch (error) {
    case ENOENT: return "چنین فایلی نیست؛ نام و مسیر آن را بررسی کنید.";
    case EACCES:
    case EPERM: return "اجازه خواندن این فایل نیست؛ دسترسی آن را بررسی کنید.";
    case EISDIR: return "این نام یک پوشه است، نه یک فایل.";
    case ENOTDIR: return "بخشی از مسیر پوشه نیست؛ مسیر را بررسی کنید.";
    case ENAMETOOLONG: return "نام فایل بیش از اندازه بلند است؛ نام کوتاه\u200cتری بدهید.";
    default: return system_error_text(error);
  }
}

// All of `fd`. A regular file's bytes go once into a string of its size (a text may be 50 MB); a pipe's
// into one that doubles as it fills. Fails with errno.
std::optional<std::string> read_all(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::size_t expected = 0;  // what is left of a regular file, from where it is read
  if (S_ISREG(info.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && info.st_size > at) expected = static_cast<std::size_t>(info.st_size - at);
  }
  std::string bytes;
  bytes.reserve(expected);
  advise_huge_pages(bytes);
  bytes.resize(expected);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // Full: one more read tells the end of a file from one that grew, or from a pipe with more to come.
      std::array<char, 1 << 16> more;
      const ssize_t got = ::read(fd, more.data(), more.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      if (got == 0) break;
      bytes.append(more.data(), static_cast<std::size_t>(got));
      filled = bytes.size();
      bytes.resize(bytes.capacity());
      continue;
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

// The text of one option: the value itself, which must be UTF-8 as any argument, or its file's (standard
// input's) bytes read as the file was saved: UTF-8, UTF-16 with its byte-order mark, or Windows-1256.
Result<std::string> option_text(const TextOption& option, const Diagnostics& diagnostics) {
  if (!option.source.starts_with('@')) {
    if (!is_valid_utf8(option.source)) return failure(ErrorCode::invalid_input, std::string(NOT_UTF8_TEXT));
    return std::string(option.source);
  }
  const bool standard_input = option.source == kStandardInput;
  const std::string path(option.source.substr(1));
  const std::string what = standard_input ? std::string("ورودی استاندارد") : fmt::format("فایل «{}»", path);
  const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::optional<std::string> bytes = fd < 0 ? std::nullopt : read_all(fd);
  const int error = errno;
  if (fd >= 0 && !standard_input) ::close(fd);
  if (!bytes) return failure(ErrorCode::io, fmt::format("{} خوانده نشد: {}", what, read_error_text(error)));
  Result<DecodedText> text = decode_text_file(std::move(*bytes));
  if (!text) return failure(text.code(), fmt::format("{}: {}", what, text.error()));
  if (text.value().encoding != TextEncoding::utf8) {
    diagnostics(fmt::format("[text] --{}: {} read as {}", option.key, standard_input ? "standard input" : path,
                            encoding_name(text.value().encoding)));
  }
  return std::move(text.value().utf8);
}

}  // namespace

Result<RunWords> parse_run_words(const CommandRow& row, std::span<const std::string_view> words) {
  RunWords parsed;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].starts_with("--")) {
      if (parsed.json_args) {
        return failure(ErrorCode::bad_argument, "velmora: run takes a command and at most one JSON argument object");
      }
      parsed.json_args = words[i];
      continue;
    }
    Result<TextOption> option = text_option(row, words[i].substr(2), words.subspan(i + 1));
    if (!option) return option.failure();
    const auto same_key = [&](const TextOption& other) { return other.key == option.value().key; };
    if (std::any_of(parsed.texts.begin(), parsed.texts.end(), same_key)) {
      return failure(ErrorCode::bad_argument, fmt::format("velmora: --{} is given twice", option.value().key));
    }
    const auto reads_standard_input = [](const TextOption& other) { return other.source == kStandardInput; };
    if (option.value().source == kStandardInput &&
        std::any_of(parsed.texts.begin(), parsed.texts.end(), reads_standard_input)) {
      return failure(ErrorCode::bad_argument, "velmora: standard input (@-) can be read for one argument only");
    }
    parsed.texts.push_back(option.value());
    ++i;
  }
  return parsed;
}

Status set_text_arguments(nlohmann::json& args, std::span<const TextOption> texts, const Diagnostics& diagnostics) {
  if (texts.empty()) return Done{};
  if (!args.is_object()) {
    return failure(ErrorCode::bad_argument,
                   "velmora: the JSON arguments must be an object when --KEY options are given");
  }
  for (const TextOption& option : texts) {
    if (args.contains(option.key)) {
      return failure(ErrorCode::bad_argument,
                     fmt::format("velmora: «{}» is given both in the JSON object and as --{}", option.key, option.key));
    }
  }
  for (const TextOption& option : texts) {
    Result<std::string> text = [&]() -> Result<std::string> {
      try {
        return option_text(option, diagnostics);
      } catch (const std::bad_alloc&) {
        return out_of_memory().failure();
      }
    }();
    if (!text) return text.failure();
    args[std::string(option.key)] = std::move(text).value();
  }
  return Done{};
}

}  // namespace velmora
