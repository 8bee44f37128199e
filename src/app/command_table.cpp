// The command rows: each command's argument struct with its declared keys, the body that receives it, and
// the boundary that runs a row. Adding a command is one section below, or in its area's file
// (chronogram_commands, file_commands, rule_set_commands, text_commands), with its struct, its parameters and its body, and one row in ROWS.
#include "app/command_table.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <new>

#include <fmt/format.h>

#include "abjad/abjad_numeral.hpp"
#include "app/chronogram_commands.hpp"
#include "app/command_body.hpp"
#include "app/file_commands.hpp"
#include "app/rule_set_commands.hpp"
#include "app/text_commands.hpp"
#include "dictionary/chart_data.hpp"
#include "dictionary/ham_abjad.hpp"
#include "dictionary/kashf.hpp"
#include "dictionary/porsesh_auto.hpp"
#include "dictionary/qafiye.hpp"
#include "dictionary/rabete.hpp"
#include "dictionary/search_abjad.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "files/export_txt.hpp"
#include "files/history.hpp"
#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/compare_words.hpp"
#include "reports/letter_breakdown.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "reports/wafq.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// The dictionary a row needs, or the not-loaded rejection.
Result<std::shared_ptr<const Dictionary>> dictionary_for(const CommandRow& row, AppContext& context) {
  if (row.needs != Needs::dictionary && row.needs != Needs::dictionary_if_loaded) {
    return std::shared_ptr<const Dictionary>{};
  }
  std::shared_ptr<const Dictionary> dictionary = context.state.take_dictionary();
  if (!dictionary && row.needs == Needs::dictionary) {
    return failure(ErrorCode::not_loaded, std::string(NOT_LOADED_ERROR));
  }
  return dictionary;
}

// Binds a row's declared parameters to its body: arguments first (the first failing key decides), then
// the dictionary, as the bridge has always checked them.
template <const auto& List, auto Body>
InvokeResult typed(const CommandRow& row, nlohmann::json& json, AppContext& context) {
  const RulesResolver rules = [&context](std::string_view name) {
    return context.rule_book.choose(name, [&context] { return data_dir(context.paths, context.diagnostics); });
  };
  auto args = List.decode(row.name, json, rules);
  if (!args) return args.failure();
  Result<std::shared_ptr<const Dictionary>> dictionary = dictionary_for(row, context);
  if (!dictionary) return dictionary.failure();
  return Body(args.value(), CommandCall{context, std::move(dictionary).value()});
}

// ── reports of one input ──
struct InputArgs {
  std::string input;
};
constexpr auto INPUT = params(arg<&InputArgs::input>("input"));

struct WordArgs {
  std::string word;
};
constexpr auto WORD = params(arg<&WordArgs::word>("word"));

InvokeResult run_calc_abjad(const InputArgs& args, const CommandCall&) {
  return text_answer(calc_abjad_report(args.input));
}
InvokeResult run_calc_jafr(const InputArgs& args, const CommandCall&) { return text_answer(calc_jafr(args.input)); }
InvokeResult run_tahlil_riyazi(const InputArgs& args, const CommandCall&) {
  return text_answer(tahlil_riyazi(args.input));
}
InvokeResult run_rabete_do_kalame(const InputArgs& args, const CommandCall&) {
  return text_answer(rabete_do_kalame(args.input));
}

// ── files and downloads (the rest in file_commands) ──
InvokeResult run_export_txt(const InputArgs& args, const CommandCall& call) {
  return text_or_failure(export_txt(call.context.paths, call.dictionary.get(), args.input));
}

// ── dictionary searches ──
InvokeResult run_rabete_ba_dictionary(const WordArgs& args, const CommandCall& call) {
  return text_or_failure(rabete_ba_dictionary(*call.dictionary, args.word));
}

constexpr auto ABJAD_FILTER_CHOICES = [] {
  std::array<Choice, ABJAD_FILTER_KEYS.size()> choices{};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i] = choice_of(ABJAD_FILTER_KEYS[i].first, ABJAD_FILTER_KEYS[i].second);
  }
  return choices;
}();

struct QafiyeArgs {
  std::string input;
  std::uint64_t rhyme_len;
  bool check_weight;
  AbjadFilter abjad_filter;
};
constexpr auto QAFIYE =
    params(arg<&QafiyeArgs::input>("input"), arg<&QafiyeArgs::rhyme_len>("rhymeLen"),
           arg<&QafiyeArgs::check_weight>("checkWeight"),
           choice<&QafiyeArgs::abjad_filter>("abjadFilter", ABJAD_FILTER_CHOICES, falls_back_to(AbjadFilter::unknown)));
InvokeResult run_qafiye_cmd(const QafiyeArgs& args, const CommandCall& call) {
  return text_answer(qafiye_report(*call.dictionary, args.input, args.rhyme_len, args.check_weight, args.abjad_filter));
}

// Each system by its Latin key and by its Persian name; anything else is kabir.
constexpr auto SYSTEM_CHOICES = [] {
  std::array<Choice, 2 * SYSTEM_KEYS.size()> choices{};
  for (std::size_t i = 0; i < SYSTEM_KEYS.size(); ++i) {
    choices[2 * i] = choice_of(SYSTEM_KEYS[i].latin, SYSTEM_KEYS[i].system);
    choices[2 * i + 1] = choice_of(SYSTEM_KEYS[i].persian, SYSTEM_KEYS[i].system);
  }
  return choices;
}();

// Common words first only when asked: scripts keep the list's own order.
constexpr std::array WORD_ORDERS{choice_of("list", WordOrder::list), choice_of("common", WordOrder::common)};

struct SearchAbjadArgs {
  std::uint32_t target;
  std::uint64_t max_len;
  std::string exclude;
  AbjadSystem system;
  WordOrder order;
  ChosenRules rules;
};
constexpr auto SEARCH_ABJAD =
    params(arg<&SearchAbjadArgs::target>("target"), arg<&SearchAbjadArgs::max_len>("maxLen"),
           arg<&SearchAbjadArgs::exclude>("exclude"),
           choice<&SearchAbjadArgs::system>("system", SYSTEM_CHOICES, falls_back_to(AbjadSystem::kabir)),
           optional_choice<&SearchAbjadArgs::order>("order", WORD_ORDERS, WordOrder::list),
           rules<&SearchAbjadArgs::rules>("rules"));
InvokeResult run_search_abjad(const SearchAbjadArgs& args, const CommandCall& call) {
  if (args.rules.named) {
    return words_answer(
        search_abjad(*call.dictionary, args.target, args.max_len, args.exclude, *args.rules, args.order));
  }
  return words_answer(search_abjad(*call.dictionary, args.target, args.max_len, args.exclude, args.system, args.order,
                                   call.context.diagnostics));
}

struct EqualValueArgs {
  std::string word;
  WordOrder order;
};
constexpr auto EQUAL_VALUE = params(arg<&EqualValueArgs::word>("word"),
                                    optional_choice<&EqualValueArgs::order>("order", WORD_ORDERS, WordOrder::list));
InvokeResult run_ham_abjad(const EqualValueArgs& args, const CommandCall& call) {
  return words_answer(ham_abjad(*call.dictionary, args.word, args.order));
}

// Lets the page mark the common words among those it shows.
InvokeResult run_common_words(const NoArgs&, const CommandCall& call) {
  std::vector<std::string> shown;
  shown.reserve(call.dictionary->common.size());
  for (const Word word : call.dictionary->words) {
    if (call.dictionary->common.holds(word.id)) shown.push_back(word.display());
  }
  return words_answer(std::move(shown));
}
InvokeResult run_dict_lookup(const WordArgs& args, const CommandCall& call) {
  return text_answer(dict_lookup(*call.dictionary, args.word));
}

// An action outside the declared ones keeps the exploration's and the charts' own rejection text.
constexpr std::string_view UNKNOWN_ACTION_ERROR = "action ناشناخته: {}";

constexpr std::array KASHF_ACTIONS{
    choice_of("amar", KashfAction::amar), choice_of("kalame", KashfAction::kalame),
    choice_of("ham", KashfAction::ham),   choice_of("top", KashfAction::top),
    choice_of("tak", KashfAction::tak),   choice_of("khoshe", KashfAction::khoshe),
};
struct KashfArgs {
  KashfAction action;
  std::string input;
};
constexpr auto KASHF = params(choice<&KashfArgs::action>("action", KASHF_ACTIONS, rejected_with(UNKNOWN_ACTION_ERROR)),
                              arg<&KashfArgs::input>("input"));
InvokeResult run_kashf_dispatcher(const KashfArgs& args, const CommandCall& call) {
  return text_answer(kashf_dispatcher(*call.dictionary, args.action, args.input));
}

constexpr std::array CHART_ACTIONS{
    choice_of("letters", ChartAction::letters),
    choice_of("abjad", ChartAction::abjad),
    choice_of("tabaye", ChartAction::tabaye),
    choice_of("length", ChartAction::length),
};
struct ChartArgs {
  ChartAction action;
  std::optional<std::uint32_t> bin;
};
constexpr auto CHART = params(choice<&ChartArgs::action>("action", CHART_ACTIONS, rejected_with(UNKNOWN_ACTION_ERROR)),
                              arg<&ChartArgs::bin>("bin"));
InvokeResult run_chart_data(const ChartArgs& args, const CommandCall& call) {
  return json_answer(chart_data(*call.dictionary, args.action, chart_bin_width(args.bin)));
}

InvokeResult run_porsesh_auto_cmd(const InputArgs& args, const CommandCall& call) {
  return text_answer(porsesh_auto(*call.dictionary, args.input));
}

// ── structured answers ──
// ── counting rules ──
struct RulesInputArgs {
  std::string input;
  ChosenRules rules;
};
constexpr auto RULES_INPUT = params(arg<&RulesInputArgs::input>("input"), rules<&RulesInputArgs::rules>("rules"));

InvokeResult run_letter_breakdown(const RulesInputArgs& args, const CommandCall&) {
  return json_answer(letter_breakdown(args.input, *args.rules));
}

// Lets a page opened after a load (a reload in the browser) show the dictionary the backend already holds.
InvokeResult run_dictionary_status(const NoArgs&, const CommandCall& call) {
  const std::shared_ptr<const Dictionary> dictionary = call.context.state.take_dictionary();
  if (!dictionary) return json_answer({{"loaded", false}});
  return json_answer({{"loaded", true}, {"words", dictionary->word_count()}});
}
// These three take no rule set unless asked, so their answers stay as they were for callers that never ask.
InvokeResult run_number_to_letters(const RulesInputArgs& args, const CommandCall&) {
  const Result<std::uint32_t> number = number_or_kabir_value(args.input, args.rules.if_named());
  if (!number) return number.failure();
  nlohmann::json answer{{"number", number.value()}, {"letters", abjad_numeral(number.value())}};
  if (args.rules.named && counts_letters_of(args.input)) answer["stamp"] = args.rules->rules().stamp();
  return json_answer(std::move(answer));
}
InvokeResult run_wafq(const RulesInputArgs& args, const CommandCall&) {
  return json_or_failure(wafq(args.input, args.rules.if_named()));
}
InvokeResult run_compare_words(const RulesInputArgs& args, const CommandCall&) {
  return json_or_failure(compare_words(args.input, args.rules.if_named()));
}

// ── per-tab history ──
constexpr auto HISTORY_TAB_CHOICES = [] {
  std::array<Choice, HISTORY_TAB_KEYS.size()> choices{};
  for (std::size_t i = 0; i < choices.size(); ++i)
    choices[i] = Choice{HISTORY_TAB_KEYS[i], static_cast<std::uint8_t>(i)};
  return choices;
}();
constexpr UnknownChoice UNKNOWN_TAB = rejected_with("نام زبانه نامعتبر است: {}");

struct HistoryTabArgs {
  HistoryTab tab;
};
constexpr auto HISTORY_TAB = params(choice<&HistoryTabArgs::tab>("tab", HISTORY_TAB_CHOICES, UNKNOWN_TAB));
struct HistoryAddArgs {
  HistoryTab tab;
  std::string input;
};
constexpr auto HISTORY_ADD =
    params(choice<&HistoryAddArgs::tab>("tab", HISTORY_TAB_CHOICES, UNKNOWN_TAB), arg<&HistoryAddArgs::input>("input"));

InvokeResult run_history_list(const HistoryTabArgs& args, const CommandCall& call) {
  return json_or_failure(history_list(data_folder(call), args.tab));
}
InvokeResult run_history_add(const HistoryAddArgs& args, const CommandCall& call) {
  return json_or_failure(history_add(data_folder(call), args.tab, args.input));
}
InvokeResult run_history_clear(const HistoryTabArgs& args, const CommandCall& call) {
  return json_or_failure(history_clear(data_folder(call), args.tab));
}

// A row: its parameters bound to its body, so the declared keys and what the body receives cannot differ.
template <const auto& List, auto Body>
CommandRow row(std::string_view name, Needs needs, RunsOn runs_on, Answer answer, std::string_view summary) {
  return CommandRow{name, List.specs, needs, runs_on, typed<List, Body>, summary, answer};
}

// Any other name answers "Command {} not found". The order is the order of the command-line help.
const std::array ROWS{
    row<INPUT, run_calc_abjad>("calc_abjad", Needs::nothing, RunsOn::event_thread, Answer::text,
                               "the whole calculation report of a word, name or phrase"),
    row<INPUT, run_calc_jafr>("calc_jafr", Needs::nothing, RunsOn::event_thread, Answer::text,
                              "the jafr jame' table cell of a number or of a text's value"),
    row<INPUT, run_tahlil_riyazi>("tahlil_riyazi", Needs::nothing, RunsOn::event_thread, Answer::text,
                                  "arithmetic analysis of a word's value"),
    row<SAVE, run_save_text>("save_text", Needs::paths, RunsOn::event_thread, Answer::text,
                             "save a text as a .txt file in the exports folder"),
    row<NO_PARAMS, run_exports_dir>("exports_dir", Needs::paths, RunsOn::event_thread, Answer::text,
                                    "the folder saved texts go to"),
    row<NO_PARAMS, run_dl_status>("dl_status", Needs::paths, RunsOn::event_thread, Answer::json,
                                  "which data files are present, as JSON"),
    row<DOWNLOAD, run_dl_fetch>("dl_fetch", Needs::paths, RunsOn::task, Answer::text,
                                "download one data file by its key"),
    row<NO_PARAMS, run_dl_ensure_required>("dl_ensure_required", Needs::paths, RunsOn::task, Answer::text,
                                           "download the required data files that are missing"),
    row<NO_PARAMS, run_load_dictionary_v2>("load_dictionary_v2", Needs::paths, RunsOn::task, Answer::text,
                                           "load the word list (and the optional relation files) from the data folder"),
    row<INPUT, run_rabete_do_kalame>("rabete_do_kalame", Needs::nothing, RunsOn::event_thread, Answer::text,
                                     "the relations between the first two words of a phrase"),
    row<WORD, run_rabete_ba_dictionary>("rabete_ba_dictionary", Needs::dictionary, RunsOn::event_thread, Answer::text,
                                        "dictionary words of nearby value related to a word"),
    row<QAFIYE, run_qafiye_cmd>("qafiye_cmd", Needs::dictionary, RunsOn::event_thread, Answer::text,
                                "dictionary words rhyming with a word, ranked by sound"),
    row<SEARCH_ABJAD, run_search_abjad>("search_abjad", Needs::dictionary, RunsOn::event_thread, Answer::words,
                                        "dictionary words whose value in a numeral system (or under a rule set) "
                                        "equals a number; order \"common\" puts the common words first"),
    row<EQUAL_VALUE, run_ham_abjad>("ham_abjad", Needs::dictionary, RunsOn::event_thread, Answer::words,
                                    "dictionary words of the same kabir value as a word"),
    row<WORD, run_dict_lookup>("dict_lookup", Needs::dictionary, RunsOn::event_thread, Answer::text,
                               "synonyms, antonyms and semantic relations of a word"),
    row<KASHF, run_kashf_dispatcher>("kashf_dispatcher", Needs::dictionary, RunsOn::event_thread, Answer::text,
                                     "explore the dictionary: amar, kalame, ham, top, tak, khoshe"),
    row<CHART, run_chart_data>("chart_data", Needs::dictionary, RunsOn::event_thread, Answer::json,
                               "a chart series of the dictionary as JSON: letters, abjad, tabaye, length"),
    row<INPUT, run_porsesh_auto_cmd>("porsesh_auto_cmd", Needs::dictionary, RunsOn::event_thread, Answer::text,
                                     "dictionary words found in the letters the six question methods extract"),
    row<INPUT, run_export_txt>("export_txt", Needs::dictionary_if_loaded, RunsOn::event_thread, Answer::text,
                               "write the combined report of an input into the exports folder"),
    row<RULES_INPUT, run_letter_breakdown>("letter_breakdown", Needs::nothing, RunsOn::event_thread, Answer::json,
                                           "every letter of a text with its value, the totals in each numeral system, "
                                           "the kabir total in letters, and the count under a rule set with its stamp "
                                           "and an account of every character, as JSON"),
    row<NO_PARAMS, run_dictionary_status>("dictionary_status", Needs::nothing, RunsOn::event_thread, Answer::json,
                                          "whether a word list is loaded and how many words it holds, as JSON"),
    row<RULES_INPUT, run_number_to_letters>("number_to_letters", Needs::nothing, RunsOn::event_thread, Answer::json,
                                            "a number (or a text's kabir value) written in abjad letters, as JSON"),
    row<RULES_INPUT, run_wafq>("wafq", Needs::nothing, RunsOn::event_thread, Answer::json,
                               "the 3x3 and 4x4 magic squares of a number or of a text's kabir value, as JSON"),
    row<RULES_INPUT, run_compare_words>("compare_words", Needs::nothing, RunsOn::event_thread, Answer::table,
                                        "every line's values in all seven systems side by side (CSV here)"),
    row<SAVE, run_save_csv>("save_csv", Needs::paths, RunsOn::event_thread, Answer::text,
                            "save a CSV table as a .csv file in the exports folder"),
    row<NO_PARAMS, run_common_words>("common_words", Needs::dictionary, RunsOn::event_thread, Answer::words,
                                     "the common words of the loaded list: those attested in real Persian text"),
    row<NO_PARAMS, run_rule_sets>("rule_sets", Needs::paths, RunsOn::event_thread, Answer::json,
                                  "the preset and saved counting rules, each in full with its stamp, as JSON"),
    row<RULE_SET_SAVE, run_rule_set_save>("rule_set_save", Needs::paths, RunsOn::event_thread, Answer::json,
                                          "check and save (or import) a counting rule set given as JSON text"),
    row<RULE_SET_EXPORT, run_rule_set_export>("rule_set_export", Needs::paths, RunsOn::event_thread, Answer::text,
                                              "save a counting rule set as a .json file in the exports folder"),
    row<RULE_SET_NAME, run_rule_set_delete>("rule_set_delete", Needs::paths, RunsOn::event_thread, Answer::text,
                                            "delete a saved counting rule set by name"),
    row<CHRONOGRAM_VALUE, run_chronogram_value>(
        "chronogram_value", Needs::nothing, RunsOn::event_thread, Answer::json,
        "a chronogram's value under a rule set, with a value added or taken away, read as a year of one "
        "calendar and shown as the span it covers in the other two, with every other preset's year, as JSON"),
    row<CHRONOGRAM_FIND, run_chronogram_find>(
        "chronogram_find", Needs::nothing, RunsOn::task, Answer::json,
        "the lines, hemistichs and runs of words of a text whose value is a year, ranked as a reader looks (a "
        "hemistich after a cue word first), or the hemistichs of a plausible year; of an added text by its name, "
        "with each hit's reference; as JSON"),
    row<CHRONOGRAM_COMPOSE, run_chronogram_compose>(
        "chronogram_compose", Needs::dictionary, RunsOn::task, Answer::json,
        "the sets of 1 to 3 words of the list whose values sum to a year, how many there are and one page of "
        "them, of the common words unless the whole list is asked, as JSON"),
    row<NO_PARAMS, run_texts_list>("texts_list", Needs::paths, RunsOn::task, Answer::json,
                                   "the texts to search by value: name, kind, verses or lines, size, as JSON"),
    row<TEXT_ADD, run_text_add>("text_add", Needs::paths, RunsOn::task, Answer::json,
                                "add a text to search (a Quran in sura|verse|text lines, poems or lines) by name"),
    row<TEXT_NAME, run_text_delete>("text_delete", Needs::paths, RunsOn::event_thread, Answer::text,
                                    "delete an added text by name"),
    row<TEXT_SEARCH, run_text_search>(
        "text_search", Needs::paths, RunsOn::task, Answer::json,
        "the verses, hemistichs and runs of words of an added text whose value under a rule set is a number or "
        "in a range, with their references, one page of them, as JSON"),
    row<TEXT_VALUE, run_text_value>("text_value", Needs::paths, RunsOn::task, Answer::json,
                                    "a verse's value by its reference, with the letter-by-letter account, as JSON"),
    row<HISTORY_TAB, run_history_list>("history_list", Needs::paths, RunsOn::event_thread, Answer::words,
                                       "a tab's recent inputs, most recent first"),
    row<HISTORY_ADD, run_history_add>("history_add", Needs::paths, RunsOn::event_thread, Answer::words,
                                      "remember an input of a tab; answers the tab's new list"),
    row<HISTORY_TAB, run_history_clear>("history_clear", Needs::paths, RunsOn::event_thread, Answer::words,
                                        "forget a tab's recent inputs"),
};

InvokeResult invoke_row(AppContext& context, const CommandRow& row, nlohmann::json& args) {
  if (!args.is_object() && !row.args.empty()) {
    return failure(ErrorCode::bad_argument, bytes_payload_error(row.name, row.args.front().key));
  }
  return row.run(row, args, context);
}

}  // namespace

std::span<const CommandRow> command_table() { return ROWS; }

const CommandRow* find_command(std::string_view name) {
  const auto found = std::find_if(ROWS.begin(), ROWS.end(), [&](const CommandRow& row) { return row.name == name; });
  return found == ROWS.end() ? nullptr : &*found;
}

Lane lane_of(const CommandRow& row, const nlohmann::json& args) {
  if (row.runs_on == RunsOn::task) return Lane::task;
  if (row.needs != Needs::nothing || !args.is_object()) return Lane::event_thread;
  std::size_t text = 0;
  for (const ArgSpec& arg : row.args) {
    const auto found = args.find(arg.key);
    if (found != args.end() && found->is_string()) text += found->get_ref<const std::string&>().size();
  }
  return text >= HEAVY_TEXT_BYTES ? Lane::heavy : Lane::event_thread;
}

InvokeResult out_of_memory() {
  return failure(ErrorCode::internal, fmt::format("{}: {}", INTERNAL_ERROR, OUT_OF_MEMORY));
}

InvokeResult invoke_command(AppContext& context, std::string_view name, nlohmann::json&& args) {
  const CommandRow* row = find_command(name);
  if (!row) return failure(ErrorCode::not_found, not_found_error(name));
  try {
    return invoke_row(context, *row, args);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  } catch (const std::exception& e) {
    return failure(ErrorCode::internal, fmt::format("{}: {}", INTERNAL_ERROR, e.what()));
  } catch (...) {
    return failure(ErrorCode::internal, std::string(INTERNAL_ERROR));
  }
}

}  // namespace velmora
