// The search reads a text a line at a time, so memory follows the longest line and the hits kept, not the
// text.
#include "chronogram/find.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "chronogram/text_scanner.hpp"
#include "chronogram/year_range.hpp"
#include "chronogram/year_reading.hpp"
#include "support/decimal.hpp"
#include "support/parallel.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

using nlohmann::json;

struct Hit {
  std::size_t line;
  std::size_t part;
  std::string_view kind;
  std::string text;
  std::uint64_t value;
  bool cue;
};

// One piece of the text, whole lines, read by itself: its hits are numbered from the piece's first line.
class Finder {
 public:
  Finder(const ChronogramSearch& search, const LineSplitter& splitter, char line_break)
      : search_(search),
        splitter_(splitter),
        line_break_(line_break),
        from_(static_cast<std::uint64_t>(search.year.value_or(search.from))),
        to_(static_cast<std::uint64_t>(search.year.value_or(search.to))) {}

  void read(std::string_view text, std::size_t begin, std::size_t end) {
    follow_hemistich_before(text, begin);
    for (std::size_t start = begin; start < end;) {
      std::size_t line_end = text.find(line_break_, start);
      if (line_end == std::string_view::npos || line_end > end) line_end = end;
      line(++lines_, text.substr(start, line_end - start));
      start = line_end + 1;
    }
  }

  std::size_t lines() const { return lines_; }
  bool saw_words() const { return saw_words_; }
  std::size_t total() const { return total_; }
  std::vector<Hit>& hits() { return hits_; }
  std::vector<Hit>& cue_hits() { return cue_hits_; }

 private:
  // A piece's first hemistich follows a cue when the last hemistich before the piece held one.
  void follow_hemistich_before(std::string_view text, std::size_t begin) {
    for (std::size_t end = begin; end > 0;) {
      const std::size_t newline = end - 1;
      const std::size_t before = newline == 0 ? std::string_view::npos : text.rfind(line_break_, newline - 1);
      const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
      bool any = false;
      splitter_.split(text.substr(start, newline - start), part_, [&](const Part& part) {
        any = true;
        previous_part_cue_ = part.cue;
      });
      if (any) return;
      end = start;
    }
  }

  void line(std::size_t number, std::string_view bytes) {
    line_ = bytes;
    std::uint64_t line_value = 0;
    std::size_t parts = 0;
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    splitter_.split(line_, part_, [&](const Part& part) {
      const std::vector<Token>& words = part.words;
      ++parts;
      line_value += part.value;
      if (parts == 1) line_begin = words.front().begin;
      line_end = words.back().end;
      const bool after_cue = previous_part_cue_;
      previous_part_cue_ = part.cue;
      if (in_range(part.value))
        keep(number, parts, "hemistich", words.front().begin, words.back().end, part.value, after_cue);
      if (search_.year) {
        runs(number, parts, words);
      } else if (part.cue) {
        tails(number, parts, words);
      }
    });
    saw_words_ = saw_words_ || parts > 0;
    if (search_.year && parts > 1 && in_range(line_value))
      keep(number, 0, "line", line_begin, line_end, line_value, false);
  }

  bool in_range(std::uint64_t value) const { return value - from_ <= to_ - from_; }

  void keep(std::size_t line, std::size_t part, std::string_view kind, std::size_t begin, std::size_t end,
            std::uint64_t value, bool cue) {
    ++total_;
    // Without a year the cue hits come first, so each order keeps its own first hits.
    std::vector<Hit>& list = (!search_.year && cue) ? cue_hits_ : hits_;
    if (list.size() >= CHRONOGRAM_HIT_LIMIT) return;
    list.push_back({line, part, kind, std::string(line_.substr(begin, end - begin)), value, cue});
  }

  // Runs shorter than the hemistich: the hemistich itself is already weighed.
  void runs(std::size_t line, std::size_t part, const std::vector<Token>& words) {
    const std::size_t longest = std::min<std::size_t>(search_.max_words, words.size() - 1);
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Every run is summed to its full length: a stop once past the range would leave the loop at an
      // unforeseeable word, which costs a long text more than the few sums it saves.
      const std::size_t last = std::min(words.size(), i + longest);
      std::uint64_t value = 0;
      for (std::size_t j = i; j < last; ++j) {
        value += words[j].value;
        if (in_range(value)) [[unlikely]]
          keep(line, part, "words", words[i].begin, words[j].end, value, i > 0 && words[i - 1].cue);
      }
    }
  }

  // The words after a cue word that end the hemistich: «بجو تاریخش از خاک مصلی» holds «از خاک مصلی» and
  // «خاک مصلی».
  void tails(std::size_t line, std::size_t part, const std::vector<Token>& words) {
    std::size_t first_cue = 0;
    while (first_cue < words.size() && !words[first_cue].cue) ++first_cue;
    std::uint64_t value = 0;
    for (std::size_t j = words.size(); j-- > first_cue + 1;) {
      value += words[j].value;
      if (in_range(value)) keep(line, part, "afterCue", words[j].begin, words.back().end, value, true);
    }
  }

  const ChronogramSearch& search_;
  const LineSplitter& splitter_;
  char line_break_;
  std::uint64_t from_;
  std::uint64_t to_;
  std::string_view line_;  // the line being read
  Part part_;              // the hemistich being read, its storage kept from line to line
  bool previous_part_cue_ = false;
  bool saw_words_ = false;
  std::size_t lines_ = 0;
  std::size_t total_ = 0;
  std::vector<Hit> hits_;
  std::vector<Hit> cue_hits_;
};

// The pieces' hits in the text's order, cue hits first, numbered by the text's lines.
json answer_of(std::vector<Finder>& pieces, const ChronogramSearch& search, const CompiledRules& rules) {
  json hits = json::array();
  std::unordered_map<std::uint64_t, json> years;
  std::size_t total = 0;
  std::size_t lines = 0;
  for (const Finder& piece : pieces) {
    total += piece.total();
    lines += piece.lines();
  }
  for (auto list : {&Finder::cue_hits, &Finder::hits}) {
    std::size_t lines_before = 0;
    for (Finder& piece : pieces) {
      for (Hit& hit : (piece.*list)()) {
        if (hits.size() >= CHRONOGRAM_HIT_LIMIT) break;
        auto known = years.find(hit.value);
        if (known == years.end()) known = years.emplace(hit.value, overlapped_years(hit.value, search.calendar)).first;
        hits.push_back({{"line", lines_before + hit.line},
                        {"part", hit.part},
                        {"kind", hit.kind},
                        {"text", std::move(hit.text)},
                        {"value", hit.value},
                        {"cue", hit.cue},
                        {"years", known->second}});
      }
      lines_before += piece.lines();
    }
  }
  return {{"stamp", rules.rules().stamp()},
          {"letters", LETTER_SET_KEYS[static_cast<std::size_t>(rules.letters())]},
          {"calendar", calendar_key(search.calendar)},
          {"mode", search.year ? "year" : "range"},
          {"from", search.year.value_or(search.from)},
          {"to", search.year.value_or(search.to)},
          {"lines", lines},
          {"total", total},
          {"hits", std::move(hits)}};
}

// What ends the text's lines: a line feed, or a carriage return in a text saved with the old Macintosh line
// ends, which then holds no line feed at all. Neither byte is ever part of a longer character.
char line_break_of(std::string_view text) {
  return text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos ? '\r' : '\n';
}

// `count` runs of whole lines of about equal size; fewer when the text has fewer lines.
std::vector<std::pair<std::size_t, std::size_t>> pieces_of(std::string_view text, std::size_t count, char line_break) {
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (std::size_t k = 1, begin = 0; k <= count && begin < text.size(); ++k) {
    const std::size_t newline = text.find(line_break, std::max(begin, text.size() / count * k));
    const std::size_t end = k == count || newline == std::string_view::npos ? text.size() : newline + 1;
    pieces.emplace_back(begin, end);
    begin = end;
  }
  return pieces;
}

}  // namespace

Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search,
                                       const CompiledRules& rules) {
  return chronogram_find(text, search, rules, parallel_parts(text.size()));
}

Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search,
                                       const CompiledRules& compiled, std::size_t pieces_wanted) {
  if (text.size() >= LONGEST_TEXT)
    return failure(
        ErrorCode::invalid_input,
        "این متن از ۲ گیگابایت بزرگ‌تر است؛ آن را در چند بخش جست‌وجو کن.");
  if (!is_valid_utf8_in_parallel(text)) return failure(ErrorCode::invalid_input, std::string(NOT_UTF8_TEXT));
  if (search.max_words < 1 || search.max_words > CHRONOGRAM_MAX_WORDS)
    return failure(ErrorCode::invalid_input,
                   fmt::format("بیشینهٔ واژه‌ها باید از ۱ تا {} باشد.",
                               persian_digits(CHRONOGRAM_MAX_WORDS)));
  if (search.year) {
    if (const auto year = checked_year(*search.year, "سال"); !year) return year.failure();
  } else {
    if (const auto from = checked_year(search.from, "آغاز بازه"); !from) return from.failure();
    if (const auto to = checked_year(search.to, "پایان بازه"); !to) return to.failure();
    if (search.from > search.to)
      return failure(ErrorCode::invalid_input, "آغاز بازه از پایان آن بزرگ‌تر است.");
  }
  const LineSplitter splitter(compiled);
  const char line_break = line_break_of(text);
  const auto pieces = pieces_of(text, pieces_wanted == 0 ? 1 : pieces_wanted, line_break);
  std::vector<Finder> finders;
  for (std::size_t k = 0; k < pieces.size(); ++k) finders.emplace_back(search, splitter, line_break);
  run_in_parallel(pieces.size(), [&](std::size_t k) { finders[k].read(text, pieces[k].first, pieces[k].second); });
  if (std::none_of(finders.begin(), finders.end(), [](const Finder& f) { return f.saw_words(); }))
    return failure(ErrorCode::invalid_input, "در این متن واژه‌ای برای جست‌وجو نیست.");
  return answer_of(finders, search, compiled);
}

}  // namespace velmora
