// The `velmora run` command line: one command or a batch stream, and the --help listing of the table.
#include "shell/cli.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "app/csv.hpp"
#include "app/envelope.hpp"
#include "app/untrusted_json.hpp"
#include "shell/text_arguments.hpp"
#include "support/huge_pages.hpp"

namespace velmora {

namespace {

// A text as it is, a word list one word a line, a JSON value as compact JSON, a table as CSV.
void print_value(const nlohmann::json& value, Answer answer) {
  switch (answer) {
    case Answer::table: std::cout << table_csv(value); break;
    case Answer::json: std::cout << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'; break;
    case Answer::text: std::cout << value.get_ref<const std::string&>(); break;
    case Answer::words:
      for (const auto& word : value) std::cout << word.get_ref<const std::string&>() << '\n';
      break;
  }
  std::cout.flush();
}

// The single-command form has no load button: a command that needs the word list loads it first.
// Answers the load's rejection when the command cannot run without it.
std::optional<InvokeResult> load_for(AppContext& context, const CommandRow& row) {
  if (row.needs != Needs::dictionary && row.needs != Needs::dictionary_if_loaded) return std::nullopt;
  InvokeResult loaded = invoke_command(context, "load_dictionary_v2", nlohmann::json::object());
  if (loaded.ok() || row.needs == Needs::dictionary_if_loaded) return std::nullopt;
  return loaded;
}

// A rejection on standard error, and the status of its code's class.
int refused(const Failure& failed) {
  std::cerr << failed.text << '\n';
  return exit_status(failed.code);
}

// The words after the name are checked against the row before any file is read.
int run_single(std::string_view name, std::span<const std::string_view> words, const Diagnostics& diagnostics) {
  const CommandRow* row = find_command(name);
  if (!row) return refused(failure(ErrorCode::not_found, not_found_error(name)));
  Result<RunWords> parsed_words = parse_run_words(*row, words);
  if (!parsed_words) return refused(parsed_words.failure());
  const std::string_view json_args = parsed_words.value().json_args.value_or("{}");
  Result<nlohmann::json> parsed = parse_untrusted_json(json_args);
  if (!parsed) return refused(parsed.failure());
  nlohmann::json args = std::move(parsed).value();
  if (args.is_discarded()) {
    std::cerr << "velmora: the arguments are not valid JSON: " << json_args << '\n';
    return EXIT_USAGE;
  }
  if (const Status set = set_text_arguments(args, parsed_words.value().texts, diagnostics); !set)
    return refused(set.failure());
  AppContext context{{}, PathResolver::from_environment(), diagnostics};
  std::optional<InvokeResult> load_refused = load_for(context, *row);
  const InvokeResult result = load_refused ? std::move(*load_refused) : invoke_command(context, name, std::move(args));
  if (!result.ok()) return refused(result.failure());
  print_value(result.value(), row->answer);
  return 0;
}

// The lines of standard input, read a megabyte at a time. The stream's getline read a few kilobytes a call
// and grew the line through copies of itself; here a long line goes into memory hinted for huge pages,
// reserved once for all the file has left when standard input is a file (a pipe's line grows by
// doubling), so a 50 MB request costs a few thousand page faults rather than tens of thousands.
class InputLines {
 public:
  InputLines() {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return;
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0 && info.st_size > at) unread_file_bytes_ = static_cast<std::size_t>(info.st_size - at);
  }

  // The next line without its newline; false at the end of the input. A line longer than the memory left
  // comes back empty with lost() true, and the lines after it are read as usual.
  bool next(std::string& line) {
    line.clear();
    lost_ = false;
    for (;;) {
      const std::string_view rest(buffer_.get() + at_, filled_ - at_);
      if (const std::size_t newline = rest.find('\n'); newline != std::string_view::npos) {
        keep(line, rest.substr(0, newline));
        at_ += newline + 1;
        return true;
      }
      keep(line, rest);
      at_ = filled_ = 0;
      const ssize_t got = read(STDIN_FILENO, buffer_.get(), kBufferBytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return !line.empty() || lost_;
      filled_ = static_cast<std::size_t>(got);
      unread_file_bytes_ -= std::min(unread_file_bytes_, filled_);
    }
  }

  bool lost() const { return lost_; }

 private:
  void keep(std::string& line, std::string_view bytes) {
    if (lost_) return;
    try {
      if (line.size() + bytes.size() > line.capacity()) {
        // The rest of the buffer and of the file is the most this line can still take.
        const std::size_t at_most = line.size() + (filled_ - at_) + unread_file_bytes_;
        line.reserve(std::max({2 * line.capacity(), line.size() + bytes.size(), at_most}));
        advise_huge_pages(line);
      }
      line.append(bytes);
    } catch (const std::bad_alloc&) {
      lost_ = true;
      std::string().swap(line);
    }
  }

  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  // Left unfilled: a batch that reads a short line touches only what it reads.
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  // Of a regular file on standard input, what no read has reached yet; 0 for a pipe.
  std::size_t unread_file_bytes_ = 0;
  bool lost_ = false;
};

// One application state for the whole stream, so a load is seen by the lines after it.
int run_batch(const Diagnostics& diagnostics) {
  AppContext context{{}, PathResolver::from_environment(), diagnostics};
  std::ios::sync_with_stdio(false);
  InputLines input;
  std::string line;
  while (input.next(line)) {
    if (!input.lost() && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    write_envelope(std::cout, input.lost() ? out_of_memory() : invoke_request_in_place(context, std::move(line)));
    std::cout << '\n';
    std::cout.flush();
  }
  return 0;
}

}  // namespace

void print_usage(std::ostream& out) {
  constexpr std::size_t synopsis_width = 32;
  out << "Usage:\n";
  for (const UsageForm& form : USAGE_FORMS) {
    out << "  " << form.synopsis;
    if (form.meaning.empty()) {
      out << '\n';
    } else if (form.synopsis.size() < synopsis_width) {
      out << std::string(synopsis_width - form.synopsis.size(), ' ') << form.meaning << '\n';
    } else {
      out << '\n' << std::string(2 + synopsis_width, ' ') << form.meaning << '\n';
    }
  }
  out << "\nText arguments of run: " << TEXT_OPTIONS_TEXT
      << "\nFor example: velmora run compare_words --input @words.txt > words.csv\n";
  out << "\nExit status of run: 0 success; " << EXIT_REFUSED << " input refused (" << codes_exiting_with(EXIT_REFUSED)
      << "); " << EXIT_USAGE << " wrong call (" << codes_exiting_with(EXIT_USAGE) << ", or arguments not JSON); "
      << EXIT_SYSTEM << " file system or network (" << codes_exiting_with(EXIT_SYSTEM) << "); " << EXIT_INTERNAL
      << " internal (" << codes_exiting_with(EXIT_INTERNAL) << ").\n"
      << "A batch answers each line {\"ok\":true,\"value\":...} or {\"ok\":false,\"code\":...,\"error\":...}.\n";
  out << "\nCommands:\n";
  for (const CommandRow& row : command_table()) {
    std::string keys;
    for (const ArgSpec& arg : row.args) keys += (keys.empty() ? "" : ", ") + std::string(arg.key);
    out << "  " << row.name << " {" << keys << "}  " << row.summary << '\n';
  }
}

int run_cli_command(std::span<const std::string_view> args, const Diagnostics& diagnostics) {
  if (args.empty()) {
    print_usage(std::cerr);
    return EXIT_USAGE;
  }
  if (args[0] == "--batch") return run_batch(diagnostics);
  return run_single(args[0], args.subspan(1), diagnostics);
}

}  // namespace velmora
