// Downloadable data files: their table, the mirrors, the size texts and the three download commands.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/diagnostics.hpp"
#include "support/result.hpp"

namespace velmora {

struct DataFile {
  std::string_view key;          // what the interface sends
  std::string_view title;        // shown to the user
  std::string_view local_name;   // file in the data folder
  std::string_view remote_path;  // path under a mirror's base address
  std::uint32_t approx_kb;       // display only
  bool required;
  bool sample_bundled = false;  // the installation seeds a small sample of it, not the whole file
};

inline constexpr std::array<DataFile, 4> DATA_FILES{{
    {"words", "واژه\u200cنامه پایه فارسی", "words.txt", "words.txt", 4500, true},
    {"synonyms", "مترادف\u200cها", "synonyms.json", "synonyms.json", 700, false, true},
    {"antonyms", "متضاد\u200cها", "antonyms.json", "antonyms.json", 700, false, true},
    {"conceptnet_fa", "ConceptNet فارسی", "conceptnet_fa.tsv", "conceptnet_fa.tsv", 50000, false},
}};

struct Mirror {
  std::string label;
  std::string base_url;  // no trailing slash; the file's remote path is appended after "/"
};

// The built-in mirror list, tried in order.
std::span<const Mirror> data_mirrors();

// One attempt may take this long in all (connect, headers and body).
inline constexpr std::chrono::milliseconds DOWNLOAD_TIMEOUT{900'000};

// The row with exactly this key, or nullptr.
const DataFile* find_data_file(std::string_view key);

// "{} بایت", "{:.1} کیلوبایت" or "{:.2} مگابایت".
std::string byte_size_text(std::uint64_t bytes);
// "{} کیلوبایت" or "{:.1} مگابایت" for a size given in kilobytes.
std::string approx_size_text(std::uint32_t kilobytes);

// The address of a remote path on a mirror.
std::string mirror_address(const Mirror& mirror, std::string_view remote_path);

// Fetches one row into the data folder unless a non-empty copy is there already; the bundled sample
// of a row (the same bytes as its copy in `seed_folder`) does not count as one. The body goes to
// "<name>.partial" and is renamed over the destination only when complete, so a failure never
// touches an existing destination (a sample included) and leaves no temporary file. A web page or a
// body shorter than announced is refused. Safe to call from several threads: calls for one file take
// turns. "[dl] …" lines go to `diagnostics`.
Result<std::string> download_file(const DataFile& file, const std::filesystem::path& data_folder,
                                  const Diagnostics& diagnostics, std::span<const Mirror> mirrors = data_mirrors(),
                                  std::chrono::milliseconds timeout = DOWNLOAD_TIMEOUT,
                                  const std::filesystem::path& seed_folder = {});

// One status record per row; reads file metadata, and for a row seeded with a sample, whether the data
// folder still holds that sample (`sample`), compared with the copy in `seed_folder`.
nlohmann::json dl_status(const std::filesystem::path& data_folder, const std::filesystem::path& seed_folder = {});

// download_file for the row with this key.
Result<std::string> dl_fetch(std::string_view key, const std::filesystem::path& data_folder,
                             const Diagnostics& diagnostics, std::span<const Mirror> mirrors = data_mirrors(),
                             std::chrono::milliseconds timeout = DOWNLOAD_TIMEOUT,
                             const std::filesystem::path& seed_folder = {});

// Fetches every required row in order; stops at the first that fails.
Result<std::string> dl_ensure_required(const std::filesystem::path& data_folder, const Diagnostics& diagnostics,
                                       std::span<const Mirror> mirrors = data_mirrors(),
                                       std::chrono::milliseconds timeout = DOWNLOAD_TIMEOUT);

}  // namespace velmora
