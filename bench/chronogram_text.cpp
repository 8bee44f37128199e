// Searching a 50 MB text for a chronogram, beside the cost of only reading it: the file read from the page
// cache and cold from disk, the search inside one process, and a fresh `velmora run --batch` and `velmora run
// chronogram_find --text @FILE` (wall time, peak memory). Prints a Markdown section for docs/benchmarks.md.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench_inputs.hpp"
#include "bench_support.hpp"
#include "support/parallel.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace velmora;
using namespace velmora::bench;

// Under the bound chronogram_find declares for its text, which a longer line of the divan would pass.
constexpr std::size_t TEXT_BYTES = (std::size_t{50} << 20) - 4096;
constexpr std::size_t CHRONOGRAM_LINE = 100;  // among the first thousand hits, which are the ones listed
constexpr int RUNS = 5;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads the whole file as the page's file picker does; `cold` drops it from the page cache first.
double read_file(const std::string& path, bool cold) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) abort_run("open " + path);
  if (cold) {
    // POSIX_FADV_DONTNEED does not drop dirty pages, so a freshly written file has to reach the
    // disk first or part of it would still be read from memory.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  }
  // Allocated and zero-filled before the clock starts, so the cost of first touching these pages
  // stays out of the reading time.
  std::string bytes(TEXT_BYTES + (1 << 20), '\0');
  const auto start = Clock::now();
  std::size_t got = 0;
  // One read may return less than asked for, so the loop goes on at offset `got`. It stops at end
  // of file and on an error alike; the size check below catches an error that cut the text short.
  for (ssize_t n; (n = read(fd, bytes.data() + got, bytes.size() - got)) > 0;) got += static_cast<std::size_t>(n);
  const double took = seconds_since(start);
  close(fd);
  if (got < TEXT_BYTES) abort_run("short read");
  return took;
}

// Returns at the first hit with both the expected line and the expected text. Line numbers count
// from 1, as in divan.
void check_hit(const nlohmann::json& answer) {
  for (const nlohmann::json& hit : answer.at("hits"))
    if (hit.at("line") == CHRONOGRAM_LINE && hit.at("text") == "خاک مصلی") return;
  abort_run(fmt::format("answer wrong: «خاک مصلی» of line {} missing", CHRONOGRAM_LINE));
}

// The text and the request line are written by a child: this process stays small until the batch runs are
// measured, so their peak memory is their own.
// `one_line_request_file` holds the same hemistichs on one line, parted by tabs.
void write_inputs(const std::string& text_file, const std::string& request_file,
                  const std::string& one_line_request_file) {
  const pid_t pid = fork();
  if (pid < 0) abort_run("fork");
  if (pid == 0) {
    // A non-zero byte count makes divan ignore its line count, hence the 0.
    std::string text = divan(0, CHRONOGRAM_LINE, TEXT_BYTES);
    std::ofstream(text_file, std::ios::binary) << text;
    const auto write_request = [&](const std::string& file) {
      // dump escapes the text's line breaks and tabs inside the JSON string, so the request stays
      // one physical line, ended by the newline added here.
      const nlohmann::json request{{"cmd", "chronogram_find"}, {"args", {{"text", text}, {"year", "791"}}}};
      std::ofstream(file, std::ios::binary) << request.dump() << '\n';
    };
    write_request(request_file);
    // Swaps one byte for another, so both requests carry the same amount of text and differ only
    // in how it is split into lines.
    std::replace(text.begin(), text.end(), '\n', '\t');
    write_request(one_line_request_file);
    // Ends the child here, so it never goes on into the parent's measurements, and _exit does not
    // flush stdio buffers copied by the fork. The temporary file streams above are already closed
    // by then.
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) abort_run("writing the text");
}

// Runs `measure` with this process, and so the processes it starts, kept to the first two CPUs it may
// use, as `taskset -c 0,1` keeps a command; the CPUs are given back after.
template <typename Measure>
auto on_two_cpus(Measure measure) {
  cpu_set_t before;
  CPU_ZERO(&before);
  if (sched_getaffinity(0, sizeof before, &before) != 0) abort_run("sched_getaffinity");
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
    if (CPU_ISSET(cpu, &before)) CPU_SET(cpu, &two), ++kept;
  if (sched_setaffinity(0, sizeof two, &two) != 0) abort_run("sched_setaffinity");
  auto measured = measure();
  sched_setaffinity(0, sizeof before, &before);
  return measured;
}

}  // namespace

int main() {
  ScratchData scratch;
  setenv("XDG_DATA_HOME", scratch.xdg_data_home().c_str(), 1);
  const std::string text_file = (scratch.xdg_data_home() / "divan.txt").string();
  const std::string request_file = (scratch.xdg_data_home() / "find.jsonl").string();
  const std::string one_line_request_file = (scratch.xdg_data_home() / "find-one-line.jsonl").string();
  write_inputs(text_file, request_file, one_line_request_file);
  const auto median_batch = [](const std::string& file) {
    std::vector<Run> batch;
    for (int i = 0; i < RUNS; ++i) batch.push_back(run_batch(VELMORA_BENCH_EXECUTABLE, file));
    std::sort(batch.begin(), batch.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    return batch[batch.size() / 2];
  };
  const Run mid = median_batch(request_file);
  // The floor a fresh batch is held to: a fresh process that only reads the same request into one buffer of
  // its size (dd, one block), so its start and its first touch of each page are counted as the batch's are.
  const auto median_fresh_read = [&] {
    const std::string block = fmt::format("bs={}", std::filesystem::file_size(request_file));
    std::vector<double> runs;
    for (int i = 0; i < RUNS; ++i) {
      const auto start = Clock::now();
      const Spawned run = spawn_and_wait(
          {"/usr/bin/dd", "if=" + request_file, "of=/dev/null", block, "count=1", "iflag=fullblock", "status=none"},
          false);
      runs.push_back(seconds_since(start));
      if (run.status != 0) abort_run("dd failed");
    }
    return median(runs);
  };
  const Run mid_two_cpus = on_two_cpus([&] { return median_batch(request_file); });
  const double read_loop = median_fresh_read();
  const Run one_line = median_batch(one_line_request_file);
  // The same search with the text taken from the file itself: no request line to read and parse.
  const auto median_file_argument = [&] {
    std::vector<std::pair<double, long>> runs;
    for (int i = 0; i < RUNS; ++i) {
      const auto start = Clock::now();
      const Spawned run = spawn_and_wait(
          {VELMORA_BENCH_EXECUTABLE, "run", "chronogram_find", R"({"year":"791"})", "--text", "@" + text_file}, true);
      const double took = seconds_since(start);
      if (run.status != 0) abort_run("answer wrong: velmora run chronogram_find --text @FILE failed");
      check_hit(nlohmann::json::parse(run.output));
      runs.emplace_back(took, run.peak_rss_kb);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  };
  const auto [file_seconds, file_peak_kib] = median_file_argument();

  std::string text;
  {
    std::ifstream in(text_file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const nlohmann::json args{{"text", text}, {"year", "791"}};

  std::vector<double> warm, cold, inside;
  std::size_t lines = 0, hits = 0;
  for (int i = 0; i < RUNS; ++i) {
    warm.push_back(read_file(text_file, false));
    cold.push_back(read_file(text_file, true));
    nlohmann::json own = args;  // as a request hands its arguments over
    const auto start = Clock::now();
    const InvokeResult answer = invoke_command(scratch.context(), "chronogram_find", std::move(own));
    inside.push_back(seconds_since(start));
    if (!answer.ok()) abort_run("answer wrong: " + answer.error());
    check_hit(answer.value());
    lines = answer.value().at("lines");
    hits = answer.value().at("total");
  }
  // The first composition after a load builds the value index a rule set needs; later ones reuse it.
  const InvokeResult load = invoke_command(scratch.context(), "load_dictionary_v2", nlohmann::json::object());
  if (!load.ok()) abort_run("load failed: " + load.error());
  std::vector<std::pair<std::string, double>> first_compose;
  for (const char* rules : {"", "urdu"}) {
    const auto start = Clock::now();
    const InvokeResult composed = invoke_command(scratch.context(), "chronogram_compose",
                                                 {{"year", "791"}, {"words", 2}, {"limit", 100}, {"rules", rules}});
    first_compose.emplace_back(*rules ? rules : "default", seconds_since(start));
    if (!composed.ok() || composed.value().at("phrases").size() != 100) abort_run("answer wrong: compose");
  }

  const double mb = text.size() / 1048576.0;
  std::cout << fmt::format(
      "\n## Chronograms in a 50 MB text\n\n"
      "A made-up divan of {:.0f} MB ({} lines, two hemistichs each, Hafez's chronogram hemistich after its cue at line {}) "
      "searched for the year 791 with up to 5 consecutive words (median of {}; {} hits, every one checked to "
      "include line {}'s «خاک مصلی»).\n\n"
      "| step | time | rate |\n|---|---|---|\n"
      "| reading the file, page cache | {:.3f} s | {:.0f} MB/s |\n"
      "| reading the file, cold from disk | {:.3f} s | {:.0f} MB/s |\n"
      "| `chronogram_find` inside one process (argument decoding, search, answer) | {:.3f} s | {:.0f} MB/s |\n"
      "| a fresh `velmora run --batch` (JSON line read and parsed, search, answer printed) | {:.3f} s | {:.0f} MB/s "
      "|\n"
      "| a fresh `velmora run chronogram_find --text @FILE` (file read into the argument, search, answer printed) "
      "| {:.3f} s | {:.0f} MB/s |\n\n"
      "The `velmora run --batch` process's peak memory: {:.0f} MB for the {:.0f} MB text (the request line is "
      "read into a buffer reserved once from the file's size, and its text argument is decoded in that same "
      "buffer, which then moves into the command; the search reads the text in "
      "place, in pieces of whole lines on {} cores at once, and keeps only the hits). With `--text @FILE` the "
      "file is read once, straight into the argument: {:.0f} MB at the peak.\n\n"
      "The same hemistichs on a single line, parted by tabs (one piece, one core): a fresh `velmora run --batch` "
      "takes {:.3f} s and {:.0f} MB at its peak; each hemistich is searched as soon as it ends, so the line's "
      "words are never all held at once.\n",
      mb, lines, CHRONOGRAM_LINE, RUNS, hits, CHRONOGRAM_LINE, median(warm), mb / median(warm), median(cold),
      mb / median(cold), median(inside), mb / median(inside), mid.seconds, mb / mid.seconds, file_seconds,
      mb / file_seconds, mid.peak_rss_kib / 1024.0, mb, parallel_width(), file_peak_kib / 1024.0, one_line.seconds,
      one_line.peak_rss_kib / 1024.0);
  const auto budget_row = [&](std::string_view what, double seconds, double times) {
    return fmt::format("| {} | {:.3f} s | {:.2f}× | ≤ {:.0f}× | {} |\n", what, seconds, seconds / read_loop, times,
                       seconds <= times * read_loop ? "met" : "**missed**");
  };
  std::cout << fmt::format(
      "\nA fresh `velmora run --batch` of the request against a plain read loop, a fresh process reading the "
      "request file from the page cache into one buffer of its size (`dd bs=SIZE count=1`, {:.3f} s, median "
      "of {}), and its peak memory against the text; on all {} CPUs this process may use, then kept to two of "
      "them (as `taskset -c 0,1` keeps it).\n\n"
      "| figure | measured | ratio | budget | verdict |\n|---|---|---|---|---|\n",
      read_loop, RUNS, parallel_width());
  std::cout << budget_row(fmt::format("seconds, {} CPUs, against the read loop", parallel_width()), mid.seconds, 3)
            << budget_row("seconds, 2 CPUs, against the read loop", mid_two_cpus.seconds, 4)
            << fmt::format("| peak memory, against the text | {:.0f} MB | {:.2f}× | ≤ 2.5× | {} |\n",
                           mid.peak_rss_kib / 1024.0, mid.peak_rss_kib * 1024.0 / text.size(),
                           mid.peak_rss_kib * 1024.0 <= 2.5 * text.size() ? "met" : "**missed**");
  std::cout << fmt::format(
      "\nThe first `chronogram_compose` after the real list is loaded (791, two words, a page of 100) builds the "
      "value index of its rule set: {:.1f} ms under the default rules (the list's own kabir values), {:.1f} ms "
      "under the Urdu rules (every word counted); the table above times the calls after it.\n",
      first_compose[0].second * 1e3, first_compose[1].second * 1e3);
  return 0;
}
