#include "app/file_commands.hpp"

#include <filesystem>
#include <memory>
#include <utility>

#include "app/command_body.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "files/dictionary_loader.hpp"
#include "files/download_manager.hpp"
#include "files/save_text.hpp"

namespace velmora {

namespace {

// Where the installation keeps the copies it seeds the data folder with, samples included.
std::filesystem::path seed_folder(const CommandCall& call) { return call.context.paths.resource_dir / "data"; }

}  // namespace

InvokeResult run_save_text(const SaveArgs& args, const CommandCall& call) {
  return text_or_failure(save_text(call.context.paths, args.filename, args.content));
}
InvokeResult run_save_csv(const SaveArgs& args, const CommandCall& call) {
  return text_or_failure(save_csv(call.context.paths, args.filename, args.content));
}
InvokeResult run_exports_dir(const NoArgs&, const CommandCall& call) {
  return text_or_failure(exports_dir(call.context.paths));
}

InvokeResult run_dl_status(const NoArgs&, const CommandCall& call) {
  return json_answer(dl_status(data_folder(call), seed_folder(call)));
}
InvokeResult run_dl_fetch(const DownloadArgs& args, const CommandCall& call) {
  return text_or_failure(dl_fetch(args.key, data_folder(call), call.context.diagnostics, data_mirrors(),
                                  DOWNLOAD_TIMEOUT, seed_folder(call)));
}
InvokeResult run_dl_ensure_required(const NoArgs&, const CommandCall& call) {
  return text_or_failure(dl_ensure_required(data_folder(call), call.context.diagnostics));
}

InvokeResult run_load_dictionary_v2(const NoArgs&, const CommandCall& call) {
  Result<std::shared_ptr<const Dictionary>> loaded = load_dictionary_v2(call.context.paths, call.context.diagnostics);
  if (!loaded) return loaded.failure();
  std::string status = loaded_status_text(*loaded.value());
  call.context.state.install_dictionary(std::move(loaded).value());
  return text_answer(std::move(status));
}

}  // namespace velmora
