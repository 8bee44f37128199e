// The command rows: each command's argument keys, the body that reads them by name, and the boundary
// that runs a row. Adding a command is one section below (its keys and its body) and one row in ROWS.
#include "app/command_table.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include <fmt/format.h>

#include "abjad/abjad_numeral.hpp"
#include "dictionary/chart_data.hpp"
#include "dictionary/ham_abjad.hpp"
#include "dictionary/kashf.hpp"
#include "dictionary/porsesh_auto.hpp"
#include "dictionary/qafiye.hpp"
#include "dictionary/rabete.hpp"
#include "dictionary/search_abjad.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "files/dictionary_loader.hpp"
#include "files/download_manager.hpp"
#include "files/export_txt.hpp"
#include "files/history.hpp"
#include "files/save_text.hpp"
#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/compare_words.hpp"
#include "reports/letter_breakdown.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "reports/wafq.hpp"

namespace velmora {

namespace {

template <class T>
InvokeResult text_or_failure(Result<T> result) {
  if (!result) return result.failure();
  return text_answer(std::move(result).value());
}

constexpr std::array<ArgKey, 0> NO_ARGS{};
constexpr std::array INPUT_ONLY{ArgKey{"input", ArgKind::text}};
constexpr std::array WORD_ONLY{ArgKey{"word", ArgKind::text}};

// ── reports of one input ──
InvokeResult run_calc_abjad(const CommandCall& call) { return text_answer(calc_abjad_report(call.args.text("input"))); }
InvokeResult run_calc_jafr(const CommandCall& call) { return text_answer(calc_jafr(call.args.text("input"))); }
InvokeResult run_tahlil_riyazi(const CommandCall& call) { return text_answer(tahlil_riyazi(call.args.text("input"))); }
InvokeResult run_rabete_do_kalame(const CommandCall& call) {
  return text_answer(rabete_do_kalame(call.args.text("input")));
}

// ── files and downloads ──
constexpr std::array SAVE_TEXT_ARGS{ArgKey{"filename", ArgKind::text}, ArgKey{"content", ArgKind::text}};
InvokeResult run_save_text(const CommandCall& call) {
  return text_or_failure(save_text(call.context.paths, call.args.text("filename"), call.args.text("content")));
}
InvokeResult run_exports_dir(const CommandCall& call) { return text_or_failure(exports_dir(call.context.paths)); }
InvokeResult run_dl_status(const CommandCall& call) {
  return text_answer(dl_status(data_dir(call.context.paths, call.context.diagnostics)));
}

constexpr std::array DL_FETCH_ARGS{ArgKey{"key", ArgKind::text}};
InvokeResult run_dl_fetch(const CommandCall& call) {
  const Diagnostics& diagnostics = call.context.diagnostics;
  return text_or_failure(dl_fetch(call.args.text("key"), data_dir(call.context.paths, diagnostics), diagnostics));
}
InvokeResult run_dl_ensure_required(const CommandCall& call) {
  const Diagnostics& diagnostics = call.context.diagnostics;
  return text_or_failure(dl_ensure_required(data_dir(call.context.paths, diagnostics), diagnostics));
}
InvokeResult run_load_dictionary_v2(const CommandCall& call) {
  Result<std::shared_ptr<const Dictionary>> loaded = load_dictionary_v2(call.context.paths, call.context.diagnostics);
  if (!loaded) return loaded.failure();
  std::string status = loaded_status_text(*loaded.value());
  call.context.state.install_dictionary(std::move(loaded).value());
  return text_answer(std::move(status));
}
InvokeResult run_export_txt(const CommandCall& call) {
  return text_or_failure(export_txt(call.context.paths, call.dictionary.get(), call.args.text("input")));
}

// ── dictionary searches ──
InvokeResult run_rabete_ba_dictionary(const CommandCall& call) {
  return text_or_failure(rabete_ba_dictionary(*call.dictionary, call.args.text("word")));
}

constexpr std::array QAFIYE_ARGS{ArgKey{"input", ArgKind::text}, ArgKey{"rhymeLen", ArgKind::u64},
                                 ArgKey{"checkWeight", ArgKind::boolean}, ArgKey{"abjadFilter", ArgKind::text}};
InvokeResult run_qafiye_cmd(const CommandCall& call) {
  const Args& args = call.args;
  return text_answer(qafiye_report(*call.dictionary, args.text("input"), args.u64("rhymeLen"),
                                   args.boolean("checkWeight"), args.text("abjadFilter")));
}

constexpr std::array SEARCH_ABJAD_ARGS{ArgKey{"target", ArgKind::u32}, ArgKey{"maxLen", ArgKind::u64},
                                       ArgKey{"exclude", ArgKind::text}, ArgKey{"system", ArgKind::text}};
InvokeResult run_search_abjad(const CommandCall& call) {
  const Args& args = call.args;
  return words_answer(search_abjad(*call.dictionary, args.u32("target"), args.u64("maxLen"), args.text("exclude"),
                                   args.text("system"), call.context.diagnostics));
}

InvokeResult run_ham_abjad(const CommandCall& call) {
  return words_answer(ham_abjad(*call.dictionary, call.args.text("word")));
}
InvokeResult run_dict_lookup(const CommandCall& call) {
  return text_answer(dict_lookup(*call.dictionary, call.args.text("word")));
}

constexpr std::array KASHF_ARGS{ArgKey{"action", ArgKind::text}, ArgKey{"input", ArgKind::text}};
InvokeResult run_kashf_dispatcher(const CommandCall& call) {
  return text_or_failure(kashf_dispatcher(*call.dictionary, call.args.text("action"), call.args.text("input")));
}

constexpr std::array CHART_ARGS{ArgKey{"action", ArgKind::text}, ArgKey{"bin", ArgKind::optional_u32}};
InvokeResult run_chart_data(const CommandCall& call) {
  return text_or_failure(
      chart_data(*call.dictionary, call.args.text("action"), chart_bin_width(call.args.optional_u32("bin"))));
}

InvokeResult run_porsesh_auto_cmd(const CommandCall& call) {
  return text_answer(porsesh_auto(*call.dictionary, call.args.text("input")));
}

// Any other name answers "Command {} not found". The order is the order of the command-line help.

// ── structured answers ──
template <class T>
InvokeResult json_or_failure(Result<T> result) {
  if (!result) return result.failure();
  return json_answer(std::move(result).value());
}

InvokeResult run_letter_breakdown(const CommandCall& call) {
  return json_answer(letter_breakdown(call.args.text("input")));
}
// Lets a page opened after a load (a reload in the browser) show the dictionary the backend already holds.
InvokeResult run_dictionary_status(const CommandCall& call) {
  const std::shared_ptr<const Dictionary> dictionary = call.context.state.take_dictionary();
  if (!dictionary) return json_answer({{"loaded", false}});
  return json_answer({{"loaded", true}, {"words", dictionary->word_count()}});
}
InvokeResult run_number_to_letters(const CommandCall& call) {
  const Result<std::uint32_t> number = number_or_kabir_value(call.args.text("input"));
  if (!number) return number.failure();
  return json_answer({{"number", number.value()}, {"letters", abjad_numeral(number.value())}});
}
InvokeResult run_wafq(const CommandCall& call) { return json_or_failure(wafq(call.args.text("input"))); }
InvokeResult run_compare_words(const CommandCall& call) {
  return json_or_failure(compare_words(call.args.text("input")));
}
InvokeResult run_save_csv(const CommandCall& call) {
  return text_or_failure(save_csv(call.context.paths, call.args.text("filename"), call.args.text("content")));
}

// ── per-tab history ──
constexpr std::array HISTORY_TAB_ARGS{ArgKey{"tab", ArgKind::text}};
constexpr std::array HISTORY_ADD_ARGS{ArgKey{"tab", ArgKind::text}, ArgKey{"input", ArgKind::text}};
InvokeResult run_history_list(const CommandCall& call) {
  return json_or_failure(history_list(data_dir(call.context.paths, call.context.diagnostics), call.args.text("tab")));
}
InvokeResult run_history_add(const CommandCall& call) {
  return json_or_failure(history_add(data_dir(call.context.paths, call.context.diagnostics), call.args.text("tab"), call.args.text("input")));
}
InvokeResult run_history_clear(const CommandCall& call) {
  return json_or_failure(history_clear(data_dir(call.context.paths, call.context.diagnostics), call.args.text("tab")));
}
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
    CommandRow{"rabete_ba_dictionary", WORD_ONLY, Needs::dictionary, RunsOn::event_thread, run_rabete_ba_dictionary,
               "dictionary words of nearby value related to a word"},
    CommandRow{"qafiye_cmd", QAFIYE_ARGS, Needs::dictionary, RunsOn::event_thread, run_qafiye_cmd,
               "dictionary words rhyming with a word, ranked by sound"},
    CommandRow{"search_abjad", SEARCH_ABJAD_ARGS, Needs::dictionary, RunsOn::event_thread, run_search_abjad,
               "dictionary words whose value in a numeral system equals a number"},
    CommandRow{"ham_abjad", WORD_ONLY, Needs::dictionary, RunsOn::event_thread, run_ham_abjad,
               "dictionary words of the same kabir value as a word"},
    CommandRow{"dict_lookup", WORD_ONLY, Needs::dictionary, RunsOn::event_thread, run_dict_lookup,
               "synonyms, antonyms and semantic relations of a word"},
    CommandRow{"kashf_dispatcher", KASHF_ARGS, Needs::dictionary, RunsOn::event_thread, run_kashf_dispatcher,
               "explore the dictionary: amar, kalame, ham, top, tak, khoshe"},
    CommandRow{"chart_data", CHART_ARGS, Needs::dictionary, RunsOn::event_thread, run_chart_data,
               "a chart series of the dictionary as JSON: letters, abjad, tabaye, length"},
    CommandRow{"porsesh_auto_cmd", INPUT_ONLY, Needs::dictionary, RunsOn::event_thread, run_porsesh_auto_cmd,
               "dictionary words found in the letters the six question methods extract"},
    CommandRow{"export_txt", INPUT_ONLY, Needs::dictionary_if_loaded, RunsOn::event_thread, run_export_txt,
               "write the combined report of an input into the exports folder"},
    CommandRow{"letter_breakdown", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_letter_breakdown,
               "every letter of a text with its value, the totals in each numeral system and the kabir total in letters, as JSON", ResultKind::json},
    CommandRow{"dictionary_status", NO_ARGS, Needs::nothing, RunsOn::event_thread, run_dictionary_status,
               "whether a word list is loaded and how many words it holds, as JSON", ResultKind::json},
    CommandRow{"number_to_letters", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_number_to_letters,
               "a number (or a text's kabir value) written in abjad letters, as JSON", ResultKind::json},
    CommandRow{"wafq", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_wafq,
               "the 3x3 and 4x4 magic squares of a number or of a text's kabir value, as JSON", ResultKind::json},
    CommandRow{"compare_words", INPUT_ONLY, Needs::nothing, RunsOn::event_thread, run_compare_words,
               "every line's values in all seven systems side by side (CSV here)", ResultKind::table},
    CommandRow{"save_csv", SAVE_TEXT_ARGS, Needs::paths, RunsOn::event_thread, run_save_csv,
               "save a CSV table as a .csv file in the exports folder"},
    CommandRow{"history_list", HISTORY_TAB_ARGS, Needs::paths, RunsOn::event_thread, run_history_list,
               "a tab's recent inputs, most recent first"},
    CommandRow{"history_add", HISTORY_ADD_ARGS, Needs::paths, RunsOn::event_thread, run_history_add,
               "remember an input of a tab; answers the tab's new list"},
    CommandRow{"history_clear", HISTORY_TAB_ARGS, Needs::paths, RunsOn::event_thread, run_history_clear,
               "forget a tab's recent inputs"},
};

InvokeResult invoke_row(AppContext& context, const CommandRow& row, const nlohmann::json& args) {
  if (!args.is_object() && !row.args.empty()) return failure(ErrorCode::bad_argument, bytes_payload_error(row.name, row.args.front().key));

  Result<Args> decoded = decode_args(row.name, row.args, args);
  if (!decoded) return decoded.failure();

  std::shared_ptr<const Dictionary> dictionary;
  if (row.needs == Needs::dictionary || row.needs == Needs::dictionary_if_loaded) {
    dictionary = context.state.take_dictionary();
    if (!dictionary && row.needs == Needs::dictionary) return failure(ErrorCode::not_loaded, std::string(NOT_LOADED_ERROR));
  }
  return row.body(CommandCall{decoded.value(), context, std::move(dictionary)});
}

}  // namespace

std::span<const CommandRow> command_table() { return ROWS; }

const CommandRow* find_command(std::string_view name) {
  const auto found = std::find_if(ROWS.begin(), ROWS.end(), [&](const CommandRow& row) { return row.name == name; });
  return found == ROWS.end() ? nullptr : &*found;
}

InvokeResult invoke_command(AppContext& context, std::string_view name, const nlohmann::json& args) {
  const CommandRow* row = find_command(name);
  if (!row) return failure(ErrorCode::not_found, not_found_error(name));
  try {
    return invoke_row(context, *row, args);
  } catch (const std::bad_alloc&) {
    return failure(ErrorCode::internal, fmt::format("{}: {}", INTERNAL_ERROR, OUT_OF_MEMORY));
  } catch (const std::exception& e) {
    return failure(ErrorCode::internal, fmt::format("{}: {}", INTERNAL_ERROR, e.what()));
  } catch (...) {
    return failure(ErrorCode::internal, std::string(INTERNAL_ERROR));
  }
}

}  // namespace velmora
