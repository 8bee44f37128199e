// Each tab's recent inputs, kept in one small JSON file of the data folder shared by every front-end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"

namespace velmora {

inline constexpr std::size_t HISTORY_LIMIT = 100;
// Longer inputs (a whole word list pasted into a tab) are not remembered, so the file stays small.
inline constexpr std::size_t HISTORY_MAX_ENTRY_BYTES = 1000;
inline constexpr std::string_view HISTORY_FILE_NAME = "history.json";

// The tabs that remember their inputs, by the page's tab ids (the keys of the history file).
enum class HistoryTab : std::uint8_t {
  calc,
  jafr,
  dict,
  tahlil,
  ham,
  rabete,
  kashf,
  porsesh,
  qafiye,
  wafq,
  chrono,
  texts
};
inline constexpr std::array<std::string_view, 12> HISTORY_TAB_KEYS = {
    "calc", "jafr", "dict", "tahlil", "ham", "rabete", "kashf", "porsesh", "qafiye", "wafq", "chrono", "texts"};

// Most recent first. A missing or damaged file reads as empty.
Result<std::vector<std::string>> history_list(const std::filesystem::path& folder, HistoryTab tab);

// Puts the trimmed input first, drops its older copy and anything past the limit, and returns the new
// list. A blank input changes nothing; an over-long one is refused with a text that says so. A damaged
// file is replaced. Changes from several processes at once are serialised, so none is lost.
Result<std::vector<std::string>> history_add(const std::filesystem::path& folder, HistoryTab tab,
                                             std::string_view input);

// Forgets one tab's inputs; the other tabs keep theirs.
Result<std::vector<std::string>> history_clear(const std::filesystem::path& folder, HistoryTab tab);

}  // namespace velmora
