// Latency of every command of the table on the real word list, called the way a front-end calls it.
//
// Timed per call: parsing the JSON argument text, invoke_command (argument decoding, the dictionary
// handle, the body) and encoding the answer as JSON text. Each case checks its answer once before any
// timing; a wrong answer skips the case with the reason instead of producing a figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "app/command_table.hpp"
#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "files/download_manager.hpp"
#include "files/save_text.hpp"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Empty when the answer is right, else what is wrong with it.
using Check = std::function<std::string(const InvokeResult&)>;

// Event-thread commands answer within one frame of a 60 Hz display; task rows have no latency budget.
constexpr double FRAME_MS = 16;
constexpr double NO_BUDGET = 0;

struct Case {
  std::string command;
  std::string input;      // shown in the table
  std::string args_json;  // as the page sends it
  double budget_ms;
  Check check;
  bool removes_written_file = false;     // save_text and export_txt answer with the path of a new file
  std::size_t copies_already_saved = 0;  // save_text: files of its name made before the first call
  bool checked = false;
};

std::string answer_text(const InvokeResult& result) {
  return result.ok() && result.value().is_string() ? result.value().get<std::string>() : std::string();
}

std::string rejected(const InvokeResult& result) {
  return result.ok() ? std::string() : fmt::format("rejected: {}", result.error());
}

Check contains(std::string needle) {
  return [needle](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    if (answer_text(result).find(needle) == std::string::npos) return fmt::format("answer lacks «{}»", needle);
    return std::string();
  };
}

// A word list, non-empty, every word of `target` in `system`; `member` must be in it, `absent` must not.
Check words_of_value(std::uint32_t target, AbjadSystem system, std::string member, std::string absent = {}) {
  return [=](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    if (!result.value().is_array() || result.value().empty()) return std::string("no words");
    bool seen = member.empty();
    for (const json& word : result.value()) {
      const std::string text = word.get<std::string>();
      if (word_value(normalize_text(text), system) != target) return fmt::format("«{}» is not {}", text, target);
      if (text == member) seen = true;
      if (!absent.empty() && text == absent) return fmt::format("«{}» must not be listed", absent);
    }
    return seen ? std::string() : fmt::format("«{}» missing", member);
  };
}

// A JSON array of [label, count] pairs; when `total` is set, the counts add up to it.
Check series(std::optional<std::uint64_t> total) {
  return [=](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    const json& parsed = result.value();
    if (!parsed.is_array() || parsed.empty()) return std::string("not a non-empty JSON array");
    std::uint64_t sum = 0;
    for (const json& pair : parsed) sum += pair.at(1).get<std::uint64_t>();
    if (total && sum != *total) return fmt::format("counts add up to {}, not {}", sum, *total);
    return std::string();
  };
}

Check non_empty() {
  return [](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    return answer_text(result).empty() ? std::string("empty answer") : std::string();
  };
}

Check non_empty_json() {
  return [](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    return result.value().empty() ? std::string("empty answer") : std::string();
  };
}

Check year_is(std::int64_t year) {
  return [=](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    return result.value().at("year") == year ? std::string() : fmt::format("not the year {}", year);
  };
}

Check existing_path() {
  return [](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    if (!fs::exists(answer_text(result))) return fmt::format("{} does not exist", answer_text(result));
    return std::string();
  };
}

// One record per data file in the table's order, each saying whether its file is there; the word list is.
Check data_file_records() {
  return [](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    const json& records = result.value();
    if (!records.is_array() || records.size() != DATA_FILES.size())
      return fmt::format("not a JSON array of {} records", DATA_FILES.size());
    for (std::size_t i = 0; i < DATA_FILES.size(); ++i) {
      const json& record = records[i];
      if (!record.is_object() || record.value("key", "") != DATA_FILES[i].key ||
          !record.value("exists", json()).is_boolean())
        return fmt::format("record {} is not the one of «{}»", i, DATA_FILES[i].key);
    }
    return records[0].at("exists") == true ? std::string() : std::string("the word list is missing");
  };
}

Check letter_count_then(std::string_view input, std::size_t letters, Check then) {
  const std::size_t counted = letter_count(normalize_text(input));
  return [=](const InvokeResult& result) {
    if (counted != letters) return fmt::format("the input has {} letters, not {}", counted, letters);
    return then(result);
  };
}

// A chronogram search: the hemistich's «خاک مصلی» at `line` among the hits.
Check finds_chronogram(std::size_t line) {
  return [=](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    for (const json& hit : result.value().at("hits"))
      if (hit.at("line") == line && hit.at("text") == "خاک مصلی") return std::string();
    return fmt::format("«خاک مصلی» of line {} missing", line);
  };
}

// A page of `size` composed phrases, each word of its stated kabir value and the values summing to `year`.
Check phrases_of(std::uint32_t year, std::size_t size) {
  return [=](const InvokeResult& result) {
    if (std::string why = rejected(result); !why.empty()) return why;
    const json& phrases = result.value().at("phrases");
    if (phrases.size() != size) return fmt::format("{} phrases, not {}", phrases.size(), size);
    for (const json& phrase : phrases) {
      std::uint32_t sum = 0;
      for (const json& word : phrase.at("words")) {
        const std::uint32_t value = word_value(normalize_text(word.at("text").get<std::string>()), AbjadSystem::kabir);
        if (value != word.at("value")) return fmt::format("«{}» is not {}", word.at("text").get<std::string>(), value);
        sum += value;
      }
      if (sum != year) return fmt::format("«{}» sums to {}", phrase.at("text").get<std::string>(), sum);
    }
    return std::string();
  };
}

// The year read under another tradition's rules among the answer's alternatives.
Check alternative_is(std::string_view rules, std::int64_t year) {
  return [rules = std::string(rules), year](const InvokeResult& result) -> std::string {
    if (!result.ok()) return "refused: " + result.error();
    for (const json& other : result.value().at("alternatives"))
      if (other.at("rules") == rules && other.at("year") == year) return std::string();
    return fmt::format("no {} reading of {} among the alternatives", rules, year);
  };
}

std::string input_args(std::string_view input) { return json{{"input", input}}.dump(); }

std::vector<Case> cases() {
  const std::string words_total = std::to_string(REAL_LIST_WORDS);
  std::vector<Case> all;
  auto add = [&](std::string command, std::string input, std::string args, double budget, Check check) {
    all.push_back({std::move(command), std::move(input), std::move(args), budget, std::move(check)});
  };

  // Issue 3's targets for the main report: a name under 0.3 ms, a 100-letter phrase under 2 ms.
  add("calc_abjad", std::string(NAME_MOHAMMAD), input_args(NAME_MOHAMMAD), 0.3, contains("ورودی: محمد\n"));
  add("calc_abjad", std::string(NAME_FATEMEH), input_args(NAME_FATEMEH), FRAME_MS, contains("135"));
  add("calc_abjad", "question", input_args(QUESTION), FRAME_MS, contains("ورودی: "));
  add("calc_abjad", "basmala", input_args(BASMALA), FRAME_MS, contains("786"));
  add("calc_abjad", "100-letter phrase", input_args(PHRASE_100), 2,
      letter_count_then(PHRASE_100, 100, contains("تعداد حروف: 100\n")));
  add("calc_jafr", std::string(NAME_ALI), input_args(NAME_ALI), FRAME_MS, contains("110"));
  add("calc_jafr", "786", input_args("786"), FRAME_MS, contains("786"));
  add("tahlil_riyazi", std::string(NAME_MOHAMMAD), input_args(NAME_MOHAMMAD), FRAME_MS, contains("92"));
  add("tahlil_riyazi", "basmala", input_args(BASMALA), FRAME_MS, contains("786"));

  all.push_back({"save_text", "report of محمد",
                 json{{"filename", "گزارش محمد"}, {"content", std::string(2000, 'x')}}.dump(), FRAME_MS,
                 existing_path(), true});
  // A name saved thousands of times over: the next free number is found without a probe per copy.
  all.push_back({"save_text", "report of محمد, its name saved 4,000 times before",
                 json{{"filename", "گزارش انباشته"}, {"content", std::string(2000, 'x')}}.dump(), FRAME_MS,
                 existing_path(), true, 4000});
  add("exports_dir", "{}", "{}", FRAME_MS, existing_path());
  add("dl_status", "{}", "{}", FRAME_MS, data_file_records());
  // Task rows; with the files present they answer without touching the network.
  add("dl_fetch", "words (present)", R"({"key":"words"})", NO_BUDGET, contains("از قبل موجود است"));
  add("dl_ensure_required", "{} (present)", "{}", NO_BUDGET,
      [](const InvokeResult& result) { return rejected(result); });

  add("rabete_do_kalame", "محمد علی", input_args("محمد علی"), FRAME_MS, contains("محمد"));
  add("rabete_ba_dictionary", std::string(NAME_MOHAMMAD), json{{"word", NAME_MOHAMMAD}}.dump(), FRAME_MS,
      contains("محمد"));
  add("rabete_ba_dictionary", std::string(NAME_FATEMEH), json{{"word", NAME_FATEMEH}}.dump(), FRAME_MS,
      contains("فاطمه"));
  add("qafiye_cmd", "زینب, rhymeLen 2",
      json{{"input", "زینب"}, {"rhymeLen", 2}, {"checkWeight", false}, {"abjadFilter", "none"}}.dump(), FRAME_MS,
      contains("زینب"));
  add("qafiye_cmd", "محمد, whole word, weight, golden",
      json{{"input", NAME_MOHAMMAD}, {"rhymeLen", 0}, {"checkWeight", true}, {"abjadFilter", "abjad_ratio_golden"}}
          .dump(),
      FRAME_MS, contains("محمد"));

  auto search = [](std::uint32_t target, std::string_view system) {
    return json{{"target", target}, {"maxLen", 20}, {"exclude", ""}, {"system", system}}.dump();
  };
  // Issue 5: kabir reads one bucket (0.5 ms); the other systems scan the list.
  add("search_abjad", "92 kabir", search(92, "kabir"), 0.5, words_of_value(92, AbjadSystem::kabir, "محمد"));
  add("search_abjad", "786 kabir", search(786, "kabir"), 0.5, words_of_value(786, AbjadSystem::kabir, ""));
  add("search_abjad", "38 vazi", search(38, "vazi"), FRAME_MS, words_of_value(38, AbjadSystem::vazi, "محمد"));
  add("search_abjad", "40 avilmana", search(40, "avilmana"), FRAME_MS, words_of_value(40, AbjadSystem::avilmana, ""));
  // Under counting rules every word of the list is counted by the compiled set: a scan like the systems'.
  json maghribi_rules = json::parse(search(1340, "kabir"));
  maghribi_rules["rules"] = "maghribi";
  add("search_abjad", "1340 rules maghribi", maghribi_rules.dump(), FRAME_MS,
      words_of_value(1340, AbjadSystem::maghribi, "شمس"));

  add("ham_abjad", std::string(NAME_MOHAMMAD), json{{"word", NAME_MOHAMMAD}}.dump(), 1,
      words_of_value(92, AbjadSystem::kabir, "", std::string(NAME_MOHAMMAD)));
  add("ham_abjad", std::string(NAME_FATEMEH), json{{"word", NAME_FATEMEH}}.dump(), 1,
      words_of_value(135, AbjadSystem::kabir, "", std::string(NAME_FATEMEH)));
  add("dict_lookup", "زیبا", json{{"word", "زیبا"}}.dump(), 1, contains("قشنگ"));
  add("dict_lookup", std::string(NAME_MOHAMMAD), json{{"word", NAME_MOHAMMAD}}.dump(), 1, non_empty());

  // Issue 5: every exploration action within 15 ms.
  auto kashf = [](std::string_view action, std::string_view input) {
    return json{{"action", action}, {"input", input}}.dump();
  };
  add("kashf_dispatcher", "amar", kashf("amar", ""), 15, contains("تعداد واژه\u200cها: " + words_total));
  add("kashf_dispatcher", "kalame محمد", kashf("kalame", NAME_MOHAMMAD), 15, contains("کبیر: 92"));
  add("kashf_dispatcher", "ham محمد", kashf("ham", NAME_MOHAMMAD), 15, contains("محمد"));
  add("kashf_dispatcher", "top 20", kashf("top", "20"), 15, contains("20 مقدار پرتراکم"));
  add("kashf_dispatcher", "tak", kashf("tak", ""), 15, contains("تک\u200cافتاده"));
  add("kashf_dispatcher", "khoshe 92", kashf("khoshe", "92"), 15, contains("خوشه حول 92"));

  auto chart = [](std::string_view action) { return json{{"action", action}}.dump(); };
  add("chart_data", "letters", chart("letters"), FRAME_MS, series(std::nullopt));
  add("chart_data", "abjad (bin 10)", chart("abjad"), FRAME_MS, series(std::nullopt));
  add("chart_data", "tabaye", chart("tabaye"), FRAME_MS, series(std::nullopt));
  add("chart_data", "length", chart("length"), FRAME_MS, series(REAL_LIST_WORDS));

  add("porsesh_auto_cmd", "question", input_args(QUESTION), FRAME_MS, contains("(آنگرام) ━━━"));
  add("porsesh_auto_cmd", std::string(NAME_MOHAMMAD), input_args(NAME_MOHAMMAD), FRAME_MS, contains("(آنگرام) ━━━"));
  // The combined export writes a file: 100 ms by issue 7's exception.
  all.push_back({"export_txt", std::string(NAME_MOHAMMAD), input_args(NAME_MOHAMMAD), 100, existing_path(), true});
  // Chronograms: reading a phrase costs about what its letter breakdown costs; a 10,000-line divan is
  // searched in 100 ms; composing counts every phrase of a year by value groups and spells out one page.
  add("letter_breakdown", "خاک مصلی", input_args("خاک مصلی"), FRAME_MS, non_empty_json());
  add("chronogram_value", "خاک مصلی", input_args("خاک مصلی"), FRAME_MS, year_is(791));
  // Every other tradition's reading beside the chosen one: within a tenth of a millisecond.
  add("chronogram_value", "بہار, with every preset's reading", input_args("بہار"), 0.1, alternative_is("urdu", 208));
  add("chronogram_value", "ﺧﺎﮎ ﻣﺼﻠﯽ in presentation forms", input_args("ﺧﺎﮎ ﻣﺼﻠﯽ"), 0.1, year_is(791));
  const std::string divan_text = divan(10000, 5000);
  add("chronogram_find", "10,000-line divan, year 791", json{{"text", divan_text}, {"year", "791"}}.dump(), 100,
      finds_chronogram(5000));
  add("chronogram_find", "10,000-line divan, no year", json{{"text", divan_text}}.dump(), 100, non_empty_json());
  // The common words alone unless `list` is "all", as the command composes by default.
  auto compose = [](std::uint32_t year, int words, std::uint64_t offset, int limit, std::string_view rules = "",
                    std::string_view list = "common") {
    return json{{"year", std::to_string(year)},
                {"words", words},
                {"offset", offset},
                {"limit", limit},
                {"rules", rules},
                {"list", list}}
        .dump();
  };
  add("chronogram_compose", "791, 2 words, first 100", compose(791, 2, 0, 100), 50, phrases_of(791, 100));
  add("chronogram_compose", "791, 2 words of the whole list, 100 from the 10,000,000th",
      compose(791, 2, 10000000, 100, "", "all"), 50, phrases_of(791, 100));
  add("chronogram_compose", "1403, 2 words, Urdu rules, first 100", compose(1403, 2, 0, 100, "urdu"), 50,
      [](const InvokeResult& result) { return rejected(result); });
  add("chronogram_compose", "791, 3 words, first 200", compose(791, 3, 0, 200), 300, phrases_of(791, 200));
  add("chronogram_compose", "1403, 3 words, first 200", compose(1403, 3, 0, 200), 300, phrases_of(1403, 200));
  return all;
}

void run_case(benchmark::State& state, Case& c, AppContext& context) {
  state.SetLabel(budget_label(c.budget_ms, c.input));
  if (!find_command(c.command)) {
    state.SkipWithError("not measured: not in the command table yet");
    return;
  }
  if (!c.checked && c.copies_already_saved > 0) {
    const InvokeResult folder = invoke_command(context, "exports_dir", json::object());
    const std::string stem = clean_file_stem(json::parse(c.args_json).at("filename").get<std::string>());
    for (std::size_t i = 0; i < c.copies_already_saved; ++i) {
      const std::string name = i == 0 ? stem + ".txt" : fmt::format("{}_{}.txt", stem, i);
      std::ofstream(fs::path(answer_text(folder)) / name) << "earlier copy";
    }
  }
  if (!c.checked) {
    const InvokeResult first = invoke_command(context, c.command, json::parse(c.args_json));
    if (std::string why = c.check(first); !why.empty()) {
      state.SkipWithError(("answer wrong: " + why).c_str());
      return;
    }
    if (c.removes_written_file) fs::remove(answer_text(first));
    c.checked = true;
  }
  double cpu_seconds = 0;
  for (auto _ : state) {
    const double cpu_start = thread_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    InvokeResult result = invoke_command(context, c.command, json::parse(c.args_json));
    std::string reply = result.ok() ? result.value().dump() : result.error();
    const auto stop = std::chrono::steady_clock::now();
    cpu_seconds += thread_cpu_seconds() - cpu_start;
    benchmark::DoNotOptimize(reply.data());
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    // A new file per call would make the collision search of later calls ever longer.
    if (c.removes_written_file && result.ok()) fs::remove(answer_text(result));
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora;
  using namespace velmora::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  static ScratchData scratch;
  const InvokeResult load = invoke_command(scratch.context(), "load_dictionary_v2", nlohmann::json::object());
  const std::string expected = fmt::format("آماده ({} واژه)", REAL_LIST_WORDS);
  if (!answered(load, expected)) {
    abort_run(fmt::format("load_dictionary_v2 answered «{}», expected «{}»",
                          load.ok() ? load.value().dump() : load.error(), expected));
  }

  static std::vector<Case> all = cases();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string name = fmt::format("{}/{}", all[i].command, i);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [i](benchmark::State& state) { run_case(state, all[i], scratch.context()); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
