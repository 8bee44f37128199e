// Build-time generator of what is written from the command table: the manual page velmora(1), the bash
// completion and the interface's contract. A new command or key shows up in them with no edit here.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "abjad/rule_set.hpp"
#include "app/command_table.hpp"
#include "chronogram/calendars.hpp"
#include "shell/cli.hpp"

namespace velmora {
namespace {

// Escapes text for a roff line: backslashes, option dashes, and a leading dot or quote (a request).
std::string roff(std::string_view text) {
  std::string out;
  // \& prints nothing, but it keeps the dot or quote from being the first character of a line,
  // where roff would read a request and drop the text. ".x" becomes "\&.x". Only the start of the
  // text is checked, so a newline inside it followed by a dot is not covered.
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // A bare "-" may be set as a typographic hyphen, which does not work when pasted into a
      // shell. "--port" becomes "\-\-port".
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view kind_description(ArgKind kind) {
  switch (kind) {
    case ArgKind::text: return "string";
    case ArgKind::u32: return "integer from 0 to 4294967295";
    case ArgKind::u64: return "non-negative integer";
    case ArgKind::boolean: return "true or false";
    case ArgKind::optional_u32: return "integer from 0 to 4294967295, or null";
    case ArgKind::choice: return "one of";
    case ArgKind::whole: return "whole number, as a number or as digits (ASCII, Persian or Arabic-Indic),";
    case ArgKind::rules: return "counting rules: a preset's key or a saved set's name";
  }
  return "";
}

std::string_view kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::text: return "text";
    case ArgKind::u32: return "u32";
    case ArgKind::u64: return "u64";
    case ArgKind::boolean: return "boolean";
    case ArgKind::optional_u32: return "optional_u32";
    case ArgKind::choice: return "choice";
    case ArgKind::whole: return "whole";
    case ArgKind::rules: return "rules";
  }
  return "";
}

// Spells the answer shape for the contract's "answer" field; like the other name functions it
// gives an empty string for a value it does not list.
std::string_view answer_name(Answer answer) {
  switch (answer) {
    case Answer::text: return "text";
    case Answer::words: return "words";
    case Answer::json: return "json";
    case Answer::table: return "table";
  }
  return "";
}

std::string_view needs_name(Needs needs) {
  switch (needs) {
    case Needs::nothing: return "nothing";
    case Needs::paths: return "paths";
    case Needs::dictionary: return "dictionary";
    case Needs::dictionary_if_loaded: return "dictionary_if_loaded";
  }
  return "";
}

// The name a value is declared under (its first spelling).
std::string_view choice_name(const ArgSpec& arg, std::uint8_t value) {
  // Several names may share one value, and the first in the list wins: with {"a", 1} and {"b", 1},
  // the value 1 gives "a". A value that no choice has gives an empty string.
  for (const Choice& choice : arg.choices) {
    if (choice.value == value) return choice.name;
  }
  return "";
}

// Dereferences the fallback without a check, so callers must first test that the row has one, as
// choices_text and write_contract do.
std::string_view fallback_name(const ArgSpec& arg) { return choice_name(arg, *arg.unknown.fallback); }

// Builds the tail of a "one of" phrase. With choices a and b, fallback a and default b it gives
// "a, b; any other value counts as a; may be left out, meaning b". Names that share a value are
// all listed.
std::string choices_text(const ArgSpec& arg) {
  std::string text;
  for (const Choice& choice : arg.choices) text += (text.empty() ? "" : ", ") + std::string(choice.name);
  if (arg.unknown.fallback) text += "; any other value counts as " + std::string(fallback_name(arg));
  if (arg.when_absent) text += "; may be left out, meaning " + std::string(choice_name(arg, *arg.when_absent));
  return text;
}

// The command table as the interface's build reads it: names, argument keys, kinds and choices, answer
// shapes, the error codes and the calendars' names, so the page can be checked against what the backend
// declares.
void write_contract(std::ostream& out) {
  nlohmann::ordered_json commands = nlohmann::ordered_json::object();
  for (const CommandRow& row : command_table()) {
    nlohmann::ordered_json args = nlohmann::ordered_json::array();
    for (const ArgSpec& arg : row.args) {
      nlohmann::ordered_json entry{{"key", arg.key}, {"kind", kind_name(arg.kind)}};
      if (arg.kind == ArgKind::choice) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const Choice& choice : arg.choices) names.push_back(choice.name);
        entry["choices"] = names;
        if (arg.unknown.fallback) entry["fallback"] = fallback_name(arg);
        if (arg.when_absent) entry["default"] = choice_name(arg, *arg.when_absent);
      }
      if (arg.kind == ArgKind::text || arg.kind == ArgKind::rules) entry["maxBytes"] = arg.max_bytes;
      // Needed unless that key is given instead; never both.
      if (!arg.instead_of.empty()) entry["or"] = arg.instead_of;
      if (arg.kind == ArgKind::whole) {
        entry["min"] = arg.range.min;
        entry["max"] = arg.range.max;
        if (arg.whole_default)
          entry["default"] = *arg.whole_default;
        else if (arg.may_be_absent)
          entry["default"] = nullptr;
      } else if (arg.may_be_absent) {
        entry["default"] = "";
      }
      args.push_back(entry);
    }
    commands[std::string(row.name)] = {{"args", args},
                                       {"answer", answer_name(row.answer)},
                                       {"needs", needs_name(row.needs)},
                                       {"runsOn", row.runs_on == RunsOn::task ? "task" : "event_thread"}};
  }
  nlohmann::ordered_json codes = nlohmann::ordered_json::array();
  for (const ErrorCode code : ALL_ERROR_CODES) codes.push_back(error_code_name(code));
  nlohmann::ordered_json presets = nlohmann::ordered_json::array();
  for (const Preset& preset : PRESETS)
    presets.push_back({{"key", preset.key}, {"title", preset.title}, {"stamp", preset.stamp}, {"about", preset.about}});
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (const RuleOption& option : RULE_OPTIONS) {
    nlohmann::ordered_json choices = nlohmann::ordered_json::array();
    for (const RuleOptionChoice& choice : option.choices)
      choices.push_back({{"key", choice.key}, {"label", choice.label}});
    options.push_back({{"key", option.key}, {"decides", option.decides}, {"choices", choices}});
  }
  // The page names the calendars as the answers do, and lists them in their order.
  nlohmann::ordered_json calendars = nlohmann::ordered_json::array();
  for (const CalendarDescriptor& calendar : CALENDARS)
    calendars.push_back({{"key", calendar.key}, {"name", calendar.name}, {"shortName", calendar.short_name}});
  out << nlohmann::ordered_json{{"commands", commands},
                                {"errorCodes", codes},
                                {"presets", presets},
                                {"ruleOptions", options},
                                {"calendars", calendars}}
             .dump(2)
      << '\n';
}

void write_commands(std::ostream& out) {
  for (const CommandRow& row : command_table()) {
    out << ".TP\n.B " << roff(row.name) << '\n' << roff(row.summary) << ".\n.br\n";
    if (row.args.empty()) {
      out << "No arguments.\n";
      continue;
    }
    out << "Keys:";
    bool first = true;
    for (const auto& arg : row.args) {
      out << (first ? " " : "; ") << "\\fB" << roff(arg.key) << "\\fR (" << kind_description(arg.kind);
      if (arg.kind == ArgKind::choice) out << " " << roff(choices_text(arg));
      if (arg.kind == ArgKind::whole) {
        out << " from " << arg.range.min << " to " << arg.range.max;
        if (arg.whole_default) out << "; may be left out, meaning " << *arg.whole_default;
      }
      if (arg.may_be_absent && !arg.whole_default) out << ", may be left out";
      out << ")";
      first = false;
    }
    out << ".\n";
  }
}

// The presets and the options a saved set chooses, from the tables the program counts with.
void write_counting_rules(std::ostream& out) {
  out << ".SH COUNTING RULES\n"
         "A \\fBrules\\fR key names a preset or a set saved in the data folder's rules folder (by its name or "
         "its stamp).\nPresets:\n";
  for (const Preset& preset : PRESETS) out << ".TP\n.B " << roff(preset.key) << '\n' << roff(preset.help) << ".\n";
  out << ".PP\nA saved set gives the 28 letters' values and chooses, for each option, the first (default) or "
         "the second value:\n";
  for (const RuleOption& option : RULE_OPTIONS) {
    out << ".TP\n.B " << roff(option.key) << " (" << roff(option.choices[0].key) << " | " << roff(option.choices[1].key)
        << ")\n"
        << roff(option.help) << ".\n";
  }
}

void write_man_page(std::ostream& out, std::string_view app_id, std::string_view seed_dir) {
  out << ".\\\" Generated at build time from the command table; edit the program, not this file.\n"
      << ".TH VELMORA 1 \"\" \"" << VERSION_TEXT << "\" \"User Commands\"\n"
      << ".SH NAME\n"
         "velmora \\- abjad and jafr calculations and Persian word searches\n"
         ".SH SYNOPSIS\n"
         ".nf\n";
  for (const UsageForm& form : USAGE_FORMS) out << ".B " << roff(form.synopsis) << '\n';
  out << ".fi\n"
         ".SH DESCRIPTION\n"
         "Velmora computes the abjad values of Persian and Arabic words, names, phrases and numbers in seven\n"
         "numeral systems, runs the classical jafr operations on them as one long Persian report, maps\n"
         "numbers onto the jafr jame' table, answers questions by six traditional extraction methods and\n"
         "searches a Persian word list by value, equal value, relations and rhymes.\n"
         "Every computation is a named command that takes one JSON object of arguments; the window, the\n"
         "browser mode and the command line run the same commands.\n";
  for (const UsageForm& form : USAGE_FORMS) {
    if (form.meaning.empty()) continue;
    out << ".TP\n.B " << roff(form.synopsis) << '\n' << roff(form.meaning) << ".\n";
  }
  out << ".TP\n.B velmora \\-\\-help\nlist the forms above and every command with its argument keys.\n"
         ".TP\n.B velmora \\-\\-version\nprint the program's name and version.\n"
         ".SS Running one command\n"
         ".B velmora run\n"
         "prints the result on standard output: a text exactly as the command returned it, a word list one\n"
         "word per line, a JSON result as compact JSON.\n"
         "Without JSON\\-ARGS the arguments are the empty object.\n"
      << roff(TEXT_OPTIONS_TEXT)
      << "\nA text of megabytes, which no command line holds, is given this way.\n"
         "A command that searches the word list loads it from the data folder first.\n"
         "A rejection is printed on standard error.\n"
         ".SS Batch mode\n"
         ".B velmora run \\-\\-batch\n"
         "reads one JSON object per line from standard input, such as\n"
         ".BR {\"cmd\":\"calc_jafr\",\"args\":{\"input\":\"786\"}} ,\n"
         "and answers each with one line,\n"
         ".B {\"ok\":true,\"value\":...}\n"
         "or\n"
         ".BR {\"ok\":false,\"code\":\"...\",\"error\":\"...\"} ,\n"
         "where the code is one of not_loaded, bad_argument, invalid_input, too_large, too_deep, not_found,\n"
         "io, network, conflict and internal.\n"
         "The lines share one application state: after\n"
         ".B load_dictionary_v2\n"
         "the following lines search the loaded word list.\n"
         ".SS Browser mode\n"
         ".B velmora serve\n"
         "serves the interface on 127.0.0.1 only, on port N or, when N is 0 or not given, on a free port.\n"
         "Its first line on standard output is the address to open, which carries a random access token.\n"
         ".SH COMMANDS\n"
         "The argument object's keys are case\\-sensitive; every listed key is required, except that\n"
         "a key that may be null may also be left out.\n";
  write_commands(out);
  write_counting_rules(out);
  out << ".SH EXIT STATUS\n"
         ".TP\n.B 0\nthe command succeeded.\n"
         "A rejection's reason is on standard error; its class decides the status.\n"
         ".TP\n.B "
      << EXIT_REFUSED << "\nthe command refused its input (" << codes_exiting_with(EXIT_REFUSED)
      << ").\n"
         ".TP\n.B "
      << EXIT_USAGE
      << "\nthe call was wrong: not valid JSON, an unknown command, an argument of the wrong kind or a "
         "\\-\\-KEY the command does not take as text ("
      << codes_exiting_with(EXIT_USAGE)
      << ").\n"
         ".TP\n.B "
      << EXIT_SYSTEM << "\nthe file system or the network failed, or a file given as @FILE could not be read ("
      << codes_exiting_with(EXIT_SYSTEM)
      << ").\n"
         ".TP\n.B "
      << EXIT_INTERNAL << "\na fault of the program itself (" << codes_exiting_with(EXIT_INTERNAL)
      << ").\n"
         ".SH FILES\n"
         ".TP\n.I $XDG_DATA_HOME/"
      << app_id
      << "\n"
         "the data folder, or\n"
         ".I ~/.local/share/"
      << app_id
      << "\n"
         "when XDG_DATA_HOME is not set: the word list\n"
         ".IR words.txt ,\n"
         "the optional\n"
         ".I synonyms.json\n"
         "and\n"
         ".IR antonyms.json ,\n"
         "the\n"
         ".I farsnet\n"
         "folder and downloaded data files.\n"
         ".TP\n.I $XDG_DATA_HOME/"
      << app_id
      << "/exports\n"
         "saved texts and exported reports.\n"
         ".TP\n.I "
      << roff(seed_dir)
      << "\n"
         "seed copies of the word list and the samples, copied into the data folder by the first\n"
         ".B load_dictionary_v2\n"
         "when they are missing there.\n"
         ".SH ENVIRONMENT\n"
         ".TP\n.B XDG_DATA_HOME\n"
         "base of the data folder, when set to an absolute path.\n"
         ".TP\n.B HOME\n"
         "base of the data folder otherwise.\n"
         ".SH EXAMPLES\n"
         ".nf\n"
         "velmora run calc_jafr '{\"input\":\"786\"}'\n"
         "velmora run search_abjad '{\"target\":92,\"maxLen\":20,\"exclude\":\"\",\"system\":\"kabir\"}'\n"
         "velmora run compare_words \\-\\-input @words.txt > words.csv\n"
         "velmora run chronogram_find '{\"year\":\"791\"}' \\-\\-text @divan.txt\n"
         "velmora serve \\-\\-port 8080\n"
         ".fi\n";
}

// Completes the first word, the command names after `run`, and the option of `serve`.
void write_bash_completion(std::ostream& out) {
  // Starts with the option, so that "velmora run" offers --batch beside the command names. The
  // list lands inside a double-quoted shell string that compgen splits at spaces, so a command
  // name must hold no space, quote, dollar sign or backtick.
  std::string names = "--batch";
  for (const CommandRow& row : command_table()) names += " " + std::string(row.name);
  // COMP_CWORD is the index of the word being typed. For "velmora run ca" it is 2 and word 1 is
  // "run", so compgen keeps the names that begin with "ca", such as calc_jafr. From the third word
  // on, words stays empty and nothing is offered.
  out << "# bash completion for velmora; generated at build time from its command table.\n"
         "_velmora() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  local words=\n"
         "  if ((COMP_CWORD == 1)); then\n"
         "    words=\"run serve --help --version\"\n"
         "  elif ((COMP_CWORD == 2)); then\n"
         "    case ${COMP_WORDS[1]} in\n"
         "      run) words=\""
      << names
      << "\" ;;\n"
         "      serve) words=\"--port\" ;;\n"
         "    esac\n"
         "  fi\n"
         "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "}\n"
         "complete -F _velmora velmora\n";
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  // With no argument this is the empty string, which matches no mode and leads to the usage
  // message.
  const std::string_view what = argc > 1 ? argv[1] : "";
  // The count includes the program's name: man-page, OUT, APP_ID and SEED_DIR make five. A wrong
  // count falls through to the usage message before any file is opened.
  if (what == "man-page" && argc == 5) {
    std::ofstream out(argv[2]);
    velmora::write_man_page(out, argv[3], argv[4]);
    // If OUT could not be opened, the stream is already in a failed state and the writes do
    // nothing; the test then gives status 1, so the build step fails.
    return out.good() ? 0 : 1;
  }
  if (what == "bash-completion" && argc == 3) {
    std::ofstream out(argv[2]);
    velmora::write_bash_completion(out);
    return out.good() ? 0 : 1;
  }
  if (what == "contract" && argc == 3) {
    std::ofstream out(argv[2]);
    velmora::write_contract(out);
    return out.good() ? 0 : 1;
  }
  std::cerr << "usage: velmora_install_docs man-page OUT APP_ID SEED_DIR | bash-completion OUT | contract OUT\n";
  // Differs from the 1 of a failed write, so a wrong call can be told apart from an output
  // problem.
  return 2;
}
