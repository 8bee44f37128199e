// `velmora run`'s text arguments given as options: `--KEY @PATH` takes a file's bytes (`@-` standard
// input), `--KEY VALUE` the value itself, so a text of megabytes never has to fit on the command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_table.hpp"
#include "support/diagnostics.hpp"
#include "support/result.hpp"

namespace velmora {

// One `--KEY SOURCE` pair, checked against its row but not yet read.
struct TextOption {
  std::string_view key;
  std::string_view source;  // "@PATH", "@-" or the text itself
};

// The words after the command's name: at most one JSON argument object, and the text options.
struct RunWords {
  std::optional<std::string_view> json_args;
  std::vector<TextOption> texts;
};

// The first stage, with no I/O: every KEY must be a text argument its row declares, given once, and
// standard input is read at most once. Anything else is the caller's mistake (bad_argument).
Result<RunWords> parse_run_words(const CommandRow& row, std::span<const std::string_view> words);

// Sets each option's text in `args`, an object that does not hold the key yet (bad_argument if it does),
// reading the files only once every key is known to be free. A file that cannot be read is io. A file is
// read as it was saved (decode_text_file: UTF-8 with or without its byte-order mark, UTF-16 with its mark,
// Windows-1256), and bytes that are no text are refused input, as in the window and the browser; the
// encoding of a file that was not UTF-8 goes to `diagnostics`.
Status set_text_arguments(nlohmann::json& args, std::span<const TextOption> texts, const Diagnostics& diagnostics);

}  // namespace velmora
