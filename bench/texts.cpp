// The library of texts: a Quran-sized text (6,236 verses in the suras' real verse counts, about 78,000 words,
// made up here: no Quran text ships) and a 10 MB divan of poems, added and searched by value through the
// command table in one process, and searched by a fresh `velmora run`. Prints a Markdown section.
#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench_inputs.hpp"
#include "bench_support.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using namespace velmora;
using namespace velmora::bench;

constexpr int RUNS = 9;
constexpr std::array<int, 114> VERSES_PER_SURA = {
    7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52,  99, 128, 111, 110, 98, 135, 112, 78, 118,
    64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75,  85,  54,  53, 89,  59,  37, 35,
    38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13,  14, 11,  11,  18,  12, 12,  30,  52, 52,
    44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36,  25, 22,  17,  19,  26, 30,  20,  15, 21,
    11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,   7,  3,   6,   3,   5,  4,   5,   6};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Verses of words with their marks, as the simple orthography writes them; 1:1 is the basmala.
std::string made_up_quran(std::size_t& words) {
  static constexpr std::array<std::string_view, 24> WORDS = {
      "الَّذِينَ", "اللَّهِ",  "عَلَىٰ",      "قَالَ", "إِنَّ", "مِنْ",   "فِي",  "الْأَرْضِ", "رَبِّكَ",    "يَوْمَ",  "وَلَا",   "النَّاسِ",
      "كَانُوا", "عَلَيْهِمْ", "السَّمَاوَاتِ", "قُلْ",  "هُوَ", "الْحَقِّ", "لَهُمْ", "عَذَابٌ",  "ٱلرَّحْمَٰنِ", "كِتَابَ", "آمَنُوا", "وَهُمْ"};
  std::string text = "# made up for the benchmark\n";
  std::uint32_t state = 786;
  const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
  words = 0;
  for (std::size_t sura = 1; sura <= VERSES_PER_SURA.size(); ++sura) {
    for (int verse = 1; verse <= VERSES_PER_SURA[sura - 1]; ++verse) {
      text += fmt::format("{}|{}|", sura, verse);
      if (sura == 1 && verse == 1) {
        text += "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ\n";
        words += 4;
        continue;
      }
      for (std::uint32_t w = 0, n = 4 + next() % 18; w < n; ++w, ++words) {
        if (w) text += ' ';
        text += WORDS[next() % WORDS.size()];
      }
      text += '\n';
    }
  }
  return text;
}

// The benchmarks' divan, a heading and a blank line before every ninth line, so it reads as poems.
std::string made_up_divan(std::size_t bytes) {
  const std::string lines = divan(0, 100, bytes);
  std::string text;
  text.reserve(lines.size() + lines.size() / 20);
  std::size_t line = 0;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start) + 1;
    if (line++ % 9 == 0) text += fmt::format("\nغزل {}\n", line / 9 + 1);
    text.append(lines, start, end - start);
    start = end;
  }
  return text;
}

struct Timed {
  double median = 0;
  double low = 0;
  double high = 0;
  json answer;
};

Timed timed(AppContext& context, std::string_view command, const json& args, int runs = RUNS) {
  std::vector<double> times;
  Timed t;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    InvokeResult answer = invoke_command(context, command, json(args));
    times.push_back(seconds_since(start));
    if (!answer.ok()) abort_run(fmt::format("{} failed: {}", command, answer.error()));
    t.answer = std::move(answer).value();
  }
  std::sort(times.begin(), times.end());
  t.median = times[times.size() / 2];
  t.low = times.front();
  t.high = times.back();
  return t;
}

std::string row(std::string_view what, double seconds, double budget_ms) {
  const double ms = seconds * 1e3;
  return fmt::format("| {} | {:.2f} ms | {} | {} |\n", what, ms,
                     budget_ms > 0 ? fmt::format("≤ {:.0f} ms", budget_ms) : "—",
                     budget_ms <= 0 ? "—" : (ms <= budget_ms ? "met" : "MISSED"));
}

// What a text holds in memory, by its structures' own sizes, against its bytes.
double held_ratio(AppContext& context, std::string_view name, std::size_t bytes) {
  const auto text = context.texts.find(*context.paths.app_data_dir, name);
  if (!text) abort_run("find failed");
  const ParsedText& p = text.value()->parsed();
  std::size_t held = p.body.capacity() + p.line_starts.capacity() * sizeof(std::uint32_t) +
                     p.part_words.capacity() * sizeof(std::uint32_t) + p.verses.capacity() * sizeof(Verse);
  for (const std::string& heading : p.headings) held += sizeof(std::string) + heading.capacity();
  held += text.value()->values(default_compiled_rules())->bytes();
  return static_cast<double>(held) / static_cast<double>(bytes);
}

}  // namespace

int main() {
  ScratchData scratch;
  AppContext& app = scratch.context();
  // Where a `velmora run` with this XDG_DATA_HOME looks, so the fresh processes below find the texts.
  app.paths.app_data_dir = scratch.xdg_data_home() / VELMORA_BENCH_APP_ID;
  std::size_t quran_words = 0;
  std::size_t verses = 0;
  for (const int count : VERSES_PER_SURA) verses += static_cast<std::size_t>(count);
  const std::string quran = made_up_quran(quran_words);
  timed(app, "text_add", {{"name", "quran"}, {"content", quran}}, 1);

  const json exact{{"collection", "quran"}, {"value", 786}, {"maxWords", 4}};
  AppContext restarted{{}, app.paths};
  const Timed first = timed(restarted, "text_search", exact, 1);
  const Timed one = timed(app, "text_search", exact);
  if (one.answer.at("hits").at(0).at("ref") != "1:1") abort_run("answer wrong: 1:1 not first for 786");
  const Timed range = timed(app, "text_search", {{"collection", "quran"}, {"from", 700}, {"to", 799}, {"maxWords", 4}});
  const Timed urdu_first =
      timed(app, "text_search", {{"collection", "quran"}, {"value", 786}, {"maxWords", 4}, {"rules", "urdu"}}, 1);
  const double quran_ratio = held_ratio(app, "quran", quran.size());

  const std::string divan_text = made_up_divan(std::size_t{10} << 20);
  const Timed added = timed(app, "text_add", {{"name", "divan"}, {"content", divan_text}}, 1);
  const Timed divan_one = timed(app, "text_search", {{"collection", "divan"}, {"value", 791}, {"maxWords", 4}});
  const Timed divan_range =
      timed(app, "text_search", {{"collection", "divan"}, {"from", 700}, {"to", 799}, {"maxWords", 4}});
  const Timed chronogram = timed(app, "chronogram_find", {{"collection", "divan"}, {"year", 791}});
  bool found = false;
  for (const json& hit : chronogram.answer.at("hits"))
    found = found || (hit.at("text") == "خاک مصلی" && hit.contains("ref"));
  if (!found) abort_run("answer wrong: «خاک مصلی» without its reference");
  const double divan_ratio = held_ratio(app, "divan", divan_text.size());

  setenv("XDG_DATA_HOME", scratch.xdg_data_home().c_str(), 1);
  const auto fresh_run = [](const std::string& args) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
      const auto start = Clock::now();
      const Spawned run = spawn_and_wait({VELMORA_BENCH_EXECUTABLE, "run", "text_search", args}, false);
      if (run.status != 0) abort_run("velmora run text_search failed");
      runs.push_back(seconds_since(start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  };
  const double fresh_quran = fresh_run(R"({"collection":"quran","value":786})");
  const double fresh_divan = fresh_run(R"({"collection":"divan","value":791})");

  std::cout << fmt::format(
      "\n## Texts searched by value\n\n"
      "Written by `bench/texts.cpp` (run by `scripts/bench`). No Quran text ships, so the Quran-sized text is made "
      "up: {} verses in the suras' real verse counts, {} words with their marks, {:.1f} MB, the basmala as 1:1. "
      "The divan is the benchmarks' made-up divan cut to {:.1f} MB, a heading and a blank line before every ninth "
      "line ({} couplets in {} poems). Calls go through the command table in one process (argument decoding, "
      "search, answer), medians of {}; \"first\" is a single call that reads, parses or sums first.\n\n"
      "| what | measured | budget | verdict |\n|---|---|---|---|\n",
      verses, quran_words, quran.size() / 1048576.0, divan_text.size() / 1048576.0,
      added.answer.at("units").get<std::size_t>(), added.answer.at("poems").get<std::size_t>(), RUNS);
  std::cout << row("Quran-sized: `text_search` of 786, runs of up to 4 words (" +
                       std::to_string(one.answer.at("total").get<std::size_t>()) + " hits, 1:1 first)",
                   one.median, 20)
            << row("Quran-sized: a range of 100 values, 700–799 (" +
                       std::to_string(range.answer.at("total").get<std::size_t>()) + " hits)",
                   range.median, 50)
            << row("Quran-sized: the first search in a fresh process's library (file read, parsed, summed)",
                   first.median, 0)
            << row("Quran-sized: the first search under the Urdu rules (the words summed again)", urdu_first.median, 0)
            << row("10 MB divan: `text_add` (decoded, parsed, written to a temporary file, flushed, renamed)",
                   added.median, 1000)
            << row("10 MB divan: `text_search` of 791, runs of up to 4 words (" +
                       std::to_string(divan_one.answer.at("total").get<std::size_t>()) + " hits)",
                   divan_one.median, 100)
            << row("10 MB divan: a range of 100 values (" +
                       std::to_string(divan_range.answer.at("total").get<std::size_t>()) + " hits)",
                   divan_range.median, 100)
            << row("10 MB divan: `chronogram_find` of 791 by its name, hits with references", chronogram.median, 100)
            << row("a fresh `velmora run text_search` of the Quran-sized text (wall)", fresh_quran, 0)
            << row("a fresh `velmora run text_search` of the 10 MB divan (wall)", fresh_divan, 0);
  std::cout << fmt::format(
      "\nMemory held for a text (its body, lines, hemistichs, verses and one rule set's word values, four bytes a "
      "word, by the structures' own sizes): {:.2f}× the Quran-sized text's bytes, {:.2f}× the divan's (budget ≤ 3×: "
      "{}). Where each word lies is found again for the hits shown, never kept.\n",
      quran_ratio, divan_ratio, quran_ratio <= 3 && divan_ratio <= 3 ? "met" : "MISSED");
  return 0;
}
