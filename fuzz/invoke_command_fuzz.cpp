// Fuzzes the command table's argument decoding and every local command body with random JSON,
// with nothing loaded and with a tiny dictionary installed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace {

namespace fs = std::filesystem;
using namespace velmora;

// Rows that reach the network or read the real word list are left to the other tests.
bool fuzzable(std::string_view name) {
  return name != "dl_fetch" && name != "dl_ensure_required" && name != "load_dictionary_v2";
}

struct Setup {
  fs::path root;
  std::vector<const CommandRow*> rows;
  std::shared_ptr<const Dictionary> dictionary;

  Setup() {
    root = fs::temp_directory_path() / ("velmora-fuzz-invoke-" + std::to_string(::getpid()));
    fs::create_directories(root / "app");
    fs::create_directories(root / "resources");
    for (const CommandRow& row : command_table()) {
      if (fuzzable(row.name)) rows.push_back(&row);
    }
    static const std::string words = "محمد\nعلی\nآب\nنان\nبحر\nحسن\nسلام\nدعا\nکتاب\nبادام\nماه\nمهر\n";
    static const std::string synonyms = R"({"آب":["ماء","اب"],"کتاب":["نامه"]})";
    static const std::string antonyms = R"({"ماه":["خورشید"]})";
    dictionary = build_dictionary(
        DictionarySources{words, synonyms, antonyms, {FarsnetFile{"rel.txt", "آب\tهمریشه\tنان\nماه\tشمول\tمهر\n"}}});
  }
  ~Setup() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  static std::size_t runs = 0;
  if (size < 2) return 0;
  const CommandRow& row = *setup.rows[data[0] % setup.rows.size()];
  const bool loaded = (data[1] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  // Text that is not JSON reaches the table as a raw bytes payload, as from the bridge.
  nlohmann::json args = nlohmann::json::parse(text, nullptr, false);
  if (args.is_discarded()) args = std::string(text);

  AppContext context{{}, PathResolver{setup.root / "app", {}, setup.root / "resources"}};
  if (loaded) context.state.install_dictionary(setup.dictionary);
  const InvokeResult result = invoke_command(context, row.name, args);

  if (result.ok()) {
    if (!result.value().is_string() && !result.value().is_array()) std::abort();
    // The answer is sent as JSON; dumping throws on invalid UTF-8.
    (void)result.value().dump();
  } else if (result.error().empty() || !is_valid_utf8(result.error())) {
    std::abort();
  }
  // save_text writes a file per run; keep the folder small.
  if (++runs % 1000 == 0) {
    std::error_code ignored;
    fs::remove_all(setup.root / "app" / "exports", ignored);
  }
  return 0;
}
