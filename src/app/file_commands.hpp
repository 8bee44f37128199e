// The commands of the user's files and the data files: saving reports and tables, the exports folder, the
// data files' status and downloads, and loading the word list.
#pragma once

#include <cstddef>
#include <string>

#include "app/command_table.hpp"

namespace velmora {

// A saved text is a finished report or table being written out, not an input to compute on: a few
// thousand letters already make a megabyte of report, and the largest comparison table must fit too.
inline constexpr std::size_t SAVED_TEXT_BOUND = std::size_t{8} << 20;

struct SaveArgs {
  std::string filename;
  std::string content;
};
inline constexpr auto SAVE =
    params(arg<&SaveArgs::filename>("filename"), arg<&SaveArgs::content>("content", SAVED_TEXT_BOUND));
InvokeResult run_save_text(const SaveArgs& args, const CommandCall& call);
InvokeResult run_save_csv(const SaveArgs& args, const CommandCall& call);
InvokeResult run_exports_dir(const NoArgs&, const CommandCall& call);

InvokeResult run_dl_status(const NoArgs&, const CommandCall& call);
struct DownloadArgs {
  std::string key;
};
inline constexpr auto DOWNLOAD = params(arg<&DownloadArgs::key>("key"));
InvokeResult run_dl_fetch(const DownloadArgs& args, const CommandCall& call);
InvokeResult run_dl_ensure_required(const NoArgs&, const CommandCall& call);

// Loads the word list and puts it in the application's state; answers its status line.
InvokeResult run_load_dictionary_v2(const NoArgs&, const CommandCall& call);

}  // namespace velmora
