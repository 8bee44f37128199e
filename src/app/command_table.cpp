#include "app/command_table.hpp"

#include <algorithm>
#include <array>

#include "dictionary/shared_dictionary.hpp"
#include "files/dictionary_loader.hpp"
#include "files/download_manager.hpp"
#include "files/save_text.hpp"
#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "dictionary/qafiye.hpp"
#include "dictionary/rabete.hpp"
#include "dictionary/chart_data.hpp"
#include "dictionary/ham_abjad.hpp"
#include "dictionary/kashf.hpp"
#include "dictionary/search_abjad.hpp"
#include "dictionary/porsesh_auto.hpp"
#include "files/export_txt.hpp"

namespace velmora {

namespace {

constexpr std::array INPUT_ONLY{ArgSpec{"input", ArgKind::text}};
constexpr std::array<ArgSpec, 0> NO_ARGS{};
constexpr std::array DL_FETCH_ARGS{ArgSpec{"key", ArgKind::text}};
constexpr std::array SAVE_TEXT_ARGS{ArgSpec{"filename", ArgKind::text}, ArgSpec{"content", ArgKind::text}};

InvokeResult from_outcome(Outcome outcome) {
  return outcome.ok() ? InvokeResult::text(std::move(outcome.value)) : InvokeResult::failure(std::move(outcome.error));
}

InvokeResult run_calc_abjad(const CommandCall& call) {
  return InvokeResult::text(calc_abjad_report(call.args.text(0)));
}
InvokeResult run_calc_jafr(const CommandCall& call) { return InvokeResult::text(calc_jafr(call.args.text(0))); }
InvokeResult run_tahlil_riyazi(const CommandCall& call) {
  return InvokeResult::text(tahlil_riyazi(call.args.text(0)));
}

constexpr std::array RABETE_WORD_ARGS{ArgSpec{"word", ArgKind::text}};
constexpr std::array QAFIYE_ARGS{ArgSpec{"input", ArgKind::text}, ArgSpec{"rhymeLen", ArgKind::u64},
                                 ArgSpec{"checkWeight", ArgKind::boolean}, ArgSpec{"abjadFilter", ArgKind::text}};

InvokeResult run_rabete_do_kalame(const CommandCall& call) {
  return InvokeResult::text(rabete_do_kalame(call.args.text(0)));
}
InvokeResult run_rabete_ba_dictionary(const CommandCall& call) {
  Outcome outcome = rabete_ba_dictionary(*call.dictionary, call.args.text(0));
  if (!outcome.ok()) return InvokeResult::failure(std::move(outcome.error));
  return InvokeResult::text(std::move(outcome.value));
}
InvokeResult run_qafiye_cmd(const CommandCall& call) {
  return InvokeResult::text(qafiye_report(*call.dictionary, call.args.text(0), call.args.u64(1),
                                          call.args.boolean(2), call.args.text(3)));
}

constexpr std::array SEARCH_ABJAD_ARGS{ArgSpec{"target", ArgKind::u32}, ArgSpec{"maxLen", ArgKind::u64},
                                       ArgSpec{"exclude", ArgKind::text}, ArgSpec{"system", ArgKind::text}};
constexpr std::array LOOKUP_WORD_ARGS{ArgSpec{"word", ArgKind::text}};
constexpr std::array KASHF_ARGS{ArgSpec{"action", ArgKind::text}, ArgSpec{"input", ArgKind::text}};
constexpr std::array CHART_ARGS{ArgSpec{"action", ArgKind::text}, ArgSpec{"bin", ArgKind::optional_u32}};

InvokeResult text_or_failure(Outcome outcome) {
  if (!outcome.ok()) return InvokeResult::failure(std::move(outcome.error));
  return InvokeResult::text(std::move(outcome.value));
}
InvokeResult run_search_abjad(const CommandCall& call) {
  return InvokeResult::words(search_abjad(*call.dictionary, call.args.u32(0), call.args.u64(1), call.args.text(2),
                                          call.args.text(3), call.context.diagnostics));
}
InvokeResult run_ham_abjad(const CommandCall& call) {
  return InvokeResult::words(ham_abjad(*call.dictionary, call.args.text(0)));
}
InvokeResult run_dict_lookup(const CommandCall& call) {
  return InvokeResult::text(dict_lookup(*call.dictionary, call.args.text(0)));
}
InvokeResult run_kashf_dispatcher(const CommandCall& call) {
  return text_or_failure(kashf_dispatcher(*call.dictionary, call.args.text(0), call.args.text(1)));
}
InvokeResult run_chart_data(const CommandCall& call) {
  return text_or_failure(
      chart_data(*call.dictionary, call.args.text(0), chart_bin_width(call.args.optional_u32(1))));
}

InvokeResult run_porsesh_auto_cmd(const CommandCall& call) {
  return InvokeResult::text(porsesh_auto(*call.dictionary, call.args.text(0)));
}
InvokeResult run_export_txt(const CommandCall& call) {
  return from_outcome(export_txt(call.context.paths, call.dictionary.get(), call.args.text(0)));
}

InvokeResult run_load_dictionary_v2(const CommandCall& call) {
  auto loaded = load_dictionary_v2(call.context.paths, call.context.diagnostics);
  if (!loaded) return InvokeResult::failure(loaded.error());
  std::string status = loaded_status_text(*loaded.value());
  call.context.state.install_dictionary(std::move(loaded).value());
  return InvokeResult::text(std::move(status));
}
InvokeResult run_save_text(const CommandCall& call) {
  return from_outcome(save_text(call.context.paths, call.args.text(0), call.args.text(1)));
}
InvokeResult run_exports_dir(const CommandCall& call) { return from_outcome(exports_dir(call.context.paths)); }
InvokeResult run_dl_status(const CommandCall& call) {
  return InvokeResult::text(dl_status(data_dir(call.context.paths, call.context.diagnostics)));
}
InvokeResult run_dl_fetch(const CommandCall& call) {
  const Diagnostics& diagnostics = call.context.diagnostics;
  return from_outcome(dl_fetch(call.args.text(0), data_dir(call.context.paths, diagnostics), diagnostics));
}
InvokeResult run_dl_ensure_required(const CommandCall& call) {
  const Diagnostics& diagnostics = call.context.diagnostics;
  return from_outcome(dl_ensure_required(data_dir(call.context.paths, diagnostics), diagnostics));
}

// Rows join as their bodies are built; any other name answers "Command {} not found".
const std::array ROWS{
    CommandRow{"calc_abjad", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_calc_abjad,
               "the whole calculation report of a word, name or phrase"},
    CommandRow{"calc_jafr", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_calc_jafr,
               "the jafr jame' table cell of a number or of a text's value"},
    CommandRow{"tahlil_riyazi", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_tahlil_riyazi,
               "arithmetic analysis of a word's value"},
    CommandRow{"save_text", SAVE_TEXT_ARGS, Needs::paths, RunsOn::event_thread, run_save_text,
               "save a text as a .txt file in the exports folder"},
    CommandRow{"exports_dir", NO_ARGS, Needs::paths, RunsOn::event_thread, run_exports_dir,
               "the folder saved texts go to"},
    CommandRow{"dl_status", NO_ARGS, Needs::paths, RunsOn::event_thread, run_dl_status,
               "which data files are present, as JSON"},
    CommandRow{"dl_fetch", DL_FETCH_ARGS, Needs::paths, RunsOn::task, run_dl_fetch,
               "download one data file by its key"},
    CommandRow{"dl_ensure_required", NO_ARGS, Needs::paths, RunsOn::task, run_dl_ensure_required,
               "download the required data files that are missing"},
    CommandRow{"load_dictionary_v2", NO_ARGS, Needs::paths, RunsOn::task, run_load_dictionary_v2,
               "load the word list (and the optional relation files) from the data folder"},
    CommandRow{"rabete_do_kalame", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_rabete_do_kalame,
               "the relations between the first two words of a phrase"},
    CommandRow{"rabete_ba_dictionary", RABETE_WORD_ARGS, Needs::dictionary, RunsOn::event_thread,
               run_rabete_ba_dictionary, "dictionary words of nearby value related to a word"},
    CommandRow{"qafiye_cmd", QAFIYE_ARGS, Needs::dictionary, RunsOn::event_thread, run_qafiye_cmd,
               "dictionary words rhyming with a word, ranked by sound"},
    CommandRow{"search_abjad", SEARCH_ABJAD_ARGS, Needs::dictionary, RunsOn::event_thread, run_search_abjad,
               "dictionary words whose value in a numeral system equals a number"},
    CommandRow{"ham_abjad", LOOKUP_WORD_ARGS, Needs::dictionary, RunsOn::event_thread, run_ham_abjad,
               "dictionary words of the same kabir value as a word"},
    CommandRow{"dict_lookup", LOOKUP_WORD_ARGS, Needs::dictionary, RunsOn::event_thread, run_dict_lookup,
               "synonyms, antonyms and semantic relations of a word"},
    CommandRow{"kashf_dispatcher", KASHF_ARGS, Needs::dictionary, RunsOn::event_thread, run_kashf_dispatcher,
               "explore the dictionary: amar, kalame, ham, top, tak, khoshe"},
    CommandRow{"chart_data", CHART_ARGS, Needs::dictionary, RunsOn::event_thread, run_chart_data,
               "a chart series of the dictionary as JSON: letters, abjad, tabaye, length"},
    CommandRow{"porsesh_auto_cmd", INPUT_ONLY, Needs::dictionary, RunsOn::event_thread, run_porsesh_auto_cmd,
               "dictionary words found in the letters the six question methods extract"},
    CommandRow{"export_txt", INPUT_ONLY, Needs::dictionary_if_loaded, RunsOn::event_thread, run_export_txt,
               "write the combined report of an input into the exports folder"},
};

}  // namespace

std::span<const CommandRow> command_table() { return ROWS; }

const CommandRow* find_command(std::string_view name) {
  const auto found = std::find_if(ROWS.begin(), ROWS.end(), [&](const CommandRow& row) { return row.name == name; });
  return found == ROWS.end() ? nullptr : &*found;
}

InvokeResult invoke_command(AppContext& context, std::string_view name, const nlohmann::json& args) {
  const CommandRow* row = find_command(name);
  if (!row) return InvokeResult::failure(not_found_error(name));
  if (!args.is_object() && !row->args.empty()) {
    return InvokeResult::failure(bytes_payload_error(name, row->args.front().key));
  }

  const DecodedArgs decoded = decode_args(row->name, row->args, args);
  if (!decoded.args) return InvokeResult::failure(decoded.error);

  std::shared_ptr<const Dictionary> dictionary;
  if (row->needs == Needs::dictionary || row->needs == Needs::dictionary_if_loaded) {
    dictionary = context.state.take_dictionary();
    if (!dictionary && row->needs == Needs::dictionary) return InvokeResult::failure(std::string(NOT_LOADED_ERROR));
  }
  return row->body(CommandCall{*decoded.args, context, std::move(dictionary)});
}

}  // namespace velmora
