// Turns the benchmarks' JSON results into one table (command, input, median, spread, budget, verdict),
// prints it and writes docs/benchmarks.md with the conditions of the run.
//
// usage: velmora_bench_table --conditions FILE --memory FILE --notes FILE --out FILE RESULT.json...
// Google Benchmark results carry each case's budget and input in the label "budget_ms=N;input=TEXT";
// the median and the spread (lowest–highest) are taken over the repetitions.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

struct Row {
  std::string command;
  std::string input;
  std::vector<double> values;  // one per repetition
  std::vector<double> cpu;     // CPU time per call, one per repetition, where measured
  std::string unit = "ms";
  double budget = 0;  // 0: none
  std::string error;
};

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    fmt::print(stderr, "cannot read {}\n", path);
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double to_ms(double value, std::string_view unit) {
  if (unit == "ns") return value / 1e6;
  if (unit == "us") return value / 1e3;
  if (unit == "s") return value * 1e3;
  return value;
}

void parse_label(std::string_view label, Row& row) {
  const auto budget_at = label.find("budget_ms=");
  const auto input_at = label.find(";input=");
  if (budget_at == std::string_view::npos || input_at == std::string_view::npos) return;
  row.budget = std::stod(std::string(label.substr(budget_at + 10, input_at - budget_at - 10)));
  row.input = std::string(label.substr(input_at + 7));
}

// Rows in the order the benchmarks ran, repetitions of one case gathered into one row.
void add_benchmark_results(const json& results, std::vector<Row>& rows) {
  std::map<std::string, std::size_t> index;
  for (const json& entry : results.at("benchmarks")) {
    if (entry.value("run_type", "iteration") != "iteration") continue;
    const std::string run_name = entry.value("run_name", entry.value("name", ""));
    auto [it, inserted] = index.try_emplace(run_name, rows.size());
    if (inserted) {
      rows.emplace_back();
      rows.back().command = run_name.substr(0, run_name.find('/'));
    }
    Row& row = rows[it->second];
    parse_label(entry.value("label", ""), row);
    if (entry.value("error_occurred", false)) {
      row.error = entry.value("error_message", "error");
      continue;
    }
    const std::string unit = entry.value("time_unit", "ns");
    row.values.push_back(to_ms(entry.at("real_time").get<double>(), unit));
    // Manually timed cases count their own CPU time; the others run on the measuring thread alone. The
    // browser's figures span several processes and carry no CPU time.
    if (entry.contains("cpu_ms"))
      row.cpu.push_back(entry.at("cpu_ms").get<double>());
    else if (entry.contains("cpu_time") && run_name.find("manual_time") == std::string::npos) {
      row.cpu.push_back(to_ms(entry.at("cpu_time").get<double>(), unit));
    }
  }
}

void add_memory_results(const json& memory, std::vector<Row>& rows) {
  Row rss{"dictionary memory",
          "resident (RSS) added by a loaded dictionary",
          {},
          {},
          "MB",
          memory.at("budget_mb").get<double>(),
          {}};
  Row heap{"dictionary memory", "heap allocated by the load, touched or not (for comparison)", {}, {}, "MB", 0, {}};
  for (const json& run : memory.at("runs")) {
    rss.values.push_back(run.at("rss_added_kb").get<double>() / 1024);
    heap.values.push_back(run.at("heap_added_kb").get<double>() / 1024);
  }
  rows.push_back(std::move(rss));
  rows.push_back(std::move(heap));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string number(double value) {
  if (value < 0.1) return fmt::format("{:.4f}", value);
  if (value < 10) return fmt::format("{:.3f}", value);
  return fmt::format("{:.1f}", value);
}

std::string figure(double value, std::string_view unit) { return number(value) + " " + std::string(unit); }

struct Cells {
  std::string command, input, median, spread, cpu, budget, verdict;
};

Cells cells(const Row& row) {
  Cells c{row.command, row.input, "—", "—", "—", row.budget > 0 ? "≤ " + figure(row.budget, row.unit) : "—", ""};
  if (row.values.empty()) {
    c.verdict = row.error.empty() ? "not measured" : row.error;
    return c;
  }
  const double mid = median(row.values);
  const auto [low, high] = std::minmax_element(row.values.begin(), row.values.end());
  c.median = figure(mid, row.unit);
  if (!row.cpu.empty()) c.cpu = figure(median(row.cpu), row.unit);
  c.spread = fmt::format("{}–{} ({} runs)", number(*low), figure(*high, row.unit), row.values.size());
  if (!row.error.empty())
    c.verdict = row.error;
  else if (row.budget <= 0)
    c.verdict = "—";
  else
    c.verdict = mid <= row.budget ? "met" : "MISSED";
  return c;
}

std::string markdown_table(const std::vector<Row>& rows) {
  std::string out = "| command | input | median | spread (lowest–highest) | CPU (median) | budget | verdict |\n";
  out += "|---|---|---|---|---|---|---|\n";
  for (const Row& row : rows) {
    const Cells c = cells(row);
    out += fmt::format("| {} | {} | {} | {} | {} | {} | {} |\n", c.command, c.input, c.median, c.spread, c.cpu,
                       c.budget, c.verdict);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string conditions_path, memory_path, notes_path, out_path;
  std::vector<std::string> result_paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--conditions")
      conditions_path = next();
    else if (arg == "--memory")
      memory_path = next();
    else if (arg == "--notes")
      notes_path = next();
    else if (arg == "--out")
      out_path = next();
    else
      result_paths.emplace_back(arg);
  }

  std::vector<Row> rows;
  for (const std::string& path : result_paths) add_benchmark_results(json::parse(read_file(path)), rows);
  if (!memory_path.empty()) add_memory_results(json::parse(read_file(memory_path)), rows);

  const std::string table = markdown_table(rows);
  fmt::print("{}", table);
  if (out_path.empty()) return 0;

  std::string doc =
      "# Benchmarks\n\n"
      "Written by `scripts/bench` (Release build, the real word list: Debian's Persian Hunspell list, 312,392 "
      "accepted words); do not edit by hand. Median and spread are over repeated runs of each case; every case "
      "checked its answer before it was timed. Command latencies include parsing the JSON arguments, the "
      "command table's decoding and encoding the answer, as the window's bridge does. The CPU column is the "
      "CPU time per call (the child's own for the process rows); the verdict judges the median wall time.\n\n"
      "## Conditions\n\n";
  if (!conditions_path.empty()) doc += read_file(conditions_path);
  doc += "\n## Results\n\n" + table;
  if (!notes_path.empty()) doc += "\n" + read_file(notes_path);
  std::ofstream(out_path, std::ios::binary) << doc;
  return 0;
}
