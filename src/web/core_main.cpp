// The WebAssembly core: the command table behind one exported call that takes a request line
// {"cmd": NAME, "args": {...}} and answers with the envelope, exactly as `velmora run --batch` does.
#include <emscripten/emscripten.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_context.hpp"
#include "app/envelope.hpp"
#include "app/text_body.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace {

// The page's worker fills /resources/data with the shipped word list and samples before the first load;
// /data is the user's folder, kept in the browser's storage by the worker.
velmora::PathResolver browser_paths() {
  velmora::PathResolver paths;
  paths.app_data_dir = "/data";
  paths.resource_dir = "/resources";
  return paths;
}

velmora::AppContext& context() {
  static velmora::AppContext one{{}, browser_paths(), {}};
  return one;
}

// JavaScript strings are UTF-16: handed over as such, an answer of Persian text becomes a string several
// times faster than through the engines' UTF-8 decoders. The envelope is written straight into it, piece by
// piece, with no UTF-8 copy between; its buffer is kept from call to call.
class Utf16Answer final : public velmora::EnvelopeSink {
 public:
  void write(std::string_view utf8) override {
    make_room(size_ + utf8.size());  // never more code units than bytes
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    char16_t* out = units_.get();
    std::size_t read = 0;
    while (read < utf8.size()) {
      if (bytes[read] < 0x80) {
        out[size_++] = bytes[read++];
        continue;
      }
      UChar32 c;
      U8_NEXT_UNSAFE(bytes, read, c);
      U16_APPEND_UNSAFE(out, size_, c);
    }
  }

  // Checked, escaped and converted in one pass, where the envelope's own way reads a report three times
  // (a third of a short command's time in the core). Room is made for the text as it is, one unit a byte at
  // most, and more only at an escape, which is rare; an ill-formed byte undoes what was written.
  bool write_json_text(std::string_view text) override {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    const std::size_t start = size_;
    make_room(size_ + text.size() + 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    char16_t* out = units_.get();
    out[size_++] = u'"';
    for (std::int32_t read = 0; read < length;) {
      // Tried at every character: a test of eight bytes costs less than telling where a word starts.
      if (length - read >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes + read, 8);
        if (const auto four = four_two_byte_letters(eight)) {
          std::memcpy(out + size_, &*four, 8);
          size_ += 4;
          read += 8;
          continue;
        }
      }
      const std::uint8_t byte = bytes[read];
      if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
        out[size_++] = byte;
        ++read;
        continue;
      }
      if (byte >= 0x80) {
        UChar32 c;
        U8_NEXT(bytes, read, length, c);
        if (c < 0) {
          size_ = start;
          return false;
        }
        U16_APPEND_UNSAFE(out, size_, c);
        continue;
      }
      ++read;
      // An escape takes up to six units for its byte: room for it and for the rest as it is.
      make_room(size_ + 6 + static_cast<std::size_t>(length - read) + 1);
      out = units_.get();
      out[size_++] = u'\\';
      switch (byte) {
        case '"': out[size_++] = u'"'; break;
        case '\\': out[size_++] = u'\\'; break;
        case '\b': out[size_++] = u'b'; break;
        case '\t': out[size_++] = u't'; break;
        case '\n': out[size_++] = u'n'; break;
        case '\f': out[size_++] = u'f'; break;
        case '\r': out[size_++] = u'r'; break;
        default:
          for (const char16_t unit : {u'u', u'0', u'0', kHex[byte >> 4], kHex[byte & 15]}) out[size_++] = unit;
      }
    }
    out[size_++] = u'"';
    return true;
  }

  // The answer of one call, in place of the last one's; a failure to make room for it answers so.
  void answer(const velmora::InvokeResult& result) {
    try {
      size_ = 0;
      // Most answers are one text, a report: reserved at once, the envelope a few units longer.
      if (result && result.value().is_string()) make_room(result.value().get_ref<const std::string&>().size() + 32);
      velmora::write_envelope(*this, result);
    } catch (const std::bad_alloc&) {
      std::unique_ptr<char16_t[]>().swap(units_);
      capacity_ = size_ = 0;
      velmora::write_envelope(*this, velmora::out_of_memory());
    }
  }

  const char16_t* data() const { return units_.get(); }
  std::size_t size() const { return size_; }

 private:
  // Persian and Arabic letters are two bytes each: when the eight bytes read as the 16-bit lanes
  // lead | continuation << 8 are four such characters (a lead 0xC2..0xDF, then 10xxxxxx), their four code
  // units, in the same lanes, as they go to memory.
  static std::optional<std::uint64_t> four_two_byte_letters(std::uint64_t eight) {
    static_assert(std::endian::native == std::endian::little, "lanes read in memory order");
    constexpr std::uint64_t kEach = 0x0001000100010001u;
    if ((eight & 0xC0E0 * kEach) != 0x80C0 * kEach) return std::nullopt;
    // 0xC0 and 0xC1 would be overlong: a lead needs one of its bits 1 to 4 set.
    if ((((eight & 0x001E * kEach) + 0x7FFF * kEach) & 0x8000 * kEach) != 0x8000 * kEach) return std::nullopt;
    return ((eight & 0x001F * kEach) << 6) | ((eight >> 8) & 0x003F * kEach);
  }

  void make_room(std::size_t units) {
    if (units <= capacity_) return;
    const std::size_t capacity = std::max(units, 2 * capacity_);
    // Left unfilled: only what is written is read.
    std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
    std::copy_n(units_.get(), size_, grown.get());
    units_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<char16_t[]> units_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

Utf16Answer answer;

}  // namespace

extern "C" {

// The answer in UTF-16 code units, valid until the next call; the worker copies it out at once.
EMSCRIPTEN_KEEPALIVE const char16_t* velmora_invoke(const char* request) {
  answer.answer(velmora::invoke_request(context(), request));
  return answer.data();
}

// The last answer's length in UTF-16 code units.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_answer_length() { return answer.size(); }

// A command whose text the worker read from a file the page holds: `body` is the line of its other
// arguments, a line feed and the file's bytes, as browser mode's server receives them.
EMSCRIPTEN_KEEPALIVE const char16_t* velmora_invoke_with_text(const char* command, const char* key, const char* body,
                                                              std::size_t size) {
  velmora::InvokeResult args = velmora::arguments_with_text(std::string(body, size), key);
  if (args) args = velmora::invoke_command(context(), command, std::move(args).value());
  answer.answer(args);
  return answer.data();
}

// The engine runs code in a quick first tier and optimises a function only after it has run for a while,
// so the one long pass of a word list's load would run almost wholly unoptimised. The worker calls this
// while it is idle, step 0, 1, 2, ... from the core's start: each step builds a throwaway list of made-up
// words (new ones each step, as a load meets new words), the engine optimises the builder, and the user's
// load later runs optimised. Made up rather than shipped, so a first visit need not wait for its cache.
// What is built is dropped; the application's state is untouched.
EMSCRIPTEN_KEEPALIVE void velmora_warm_up(unsigned step) {
  constexpr std::string_view kLetters = "ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";  // 32, two bytes each
  constexpr unsigned kWordsPerStep = 1500;
  std::string words;
  for (unsigned n = step * kWordsPerStep; n < (step + 1) * kWordsPerStep; ++n) {
    // n in base 32, one letter a digit; the leading 1 keeps every word two letters long or more.
    for (unsigned rest = n + 32; rest != 0; rest /= 32) words += kLetters.substr(rest % 32 * 2, 2);
    words += '\n';
  }
  // In small pieces, as a load reads its file, so the function taking each piece is called often enough
  // to be optimised too.
  constexpr std::size_t kPiece = 4096;
  const std::string_view text = words;
  std::size_t given = 0;
  velmora::DictionarySources sources;
  sources.common_words = text;
  sources.words_size = text.size();
  sources.words_pieces = [&]() {
    const std::string_view piece = text.substr(std::min(given, text.size()), kPiece);
    given += piece.size();
    return piece;
  };
  try {
    velmora::build_dictionary(sources);
  } catch (...) {
    // Only lost speed: the load itself reports what went wrong.
  }
}
}
