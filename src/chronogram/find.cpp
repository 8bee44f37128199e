// The search reads a text a line at a time, so memory follows the longest line and the hits kept, not the
// text; a hit kept is its place in the text, and only the hits listed copy their words.
#include "chronogram/find.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "chronogram/cue_words.hpp"
#include "chronogram/text_scanner.hpp"
#include "chronogram/year_range.hpp"
#include "chronogram/year_reading.hpp"
#include "support/decimal.hpp"
#include "support/parallel.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

using nlohmann::json;

enum class HitKind : std::uint8_t { line, hemistich, words, after_cue };
constexpr std::array<std::string_view, 4> HIT_KIND_KEYS = {"line", "hemistich", "words", "afterCue"};

// Where a cue word stands, so the hits after it can name it.
struct CuePlace {
  std::size_t line;  // of the piece: 0 is the line before its first
  std::size_t part;
  std::uint32_t begin;  // bytes of the text, a text being under LONGEST_TEXT
  std::uint32_t end;
};

// A hit keeps its place in the text; only the hits listed in the answer copy their words.
struct Hit {
  std::size_t line;
  std::size_t part;
  HitKind kind;
  std::uint32_t begin;  // bytes of the text
  std::uint32_t end;
  std::uint64_t value;
  std::optional<CuePlace> cue;  // the last cue word before the hit's first, in its line or the line before
};

// With a year, what a reader looks at first: a hemistich after a cue, a hemistich, a line, words after a cue,
// other words.
std::size_t rank_of(HitKind kind, bool after_cue) {
  switch (kind) {
    case HitKind::hemistich: return after_cue ? 1 : 2;
    case HitKind::line: return 3;
    default: return after_cue ? 4 : 5;
  }
}
constexpr std::size_t RANKS = 5;

// One piece of the text, whole lines, read by itself: its hits are numbered from the piece's first line.
class Finder {
 public:
  Finder(std::string_view text, const ChronogramSearch& search, const LineSplitter& splitter, char line_break)
      : text_(text),
        search_(search),
        splitter_(splitter),
        line_break_(line_break),
        from_(static_cast<std::uint64_t>(search.year.value_or(search.from))),
        to_(static_cast<std::uint64_t>(search.year.value_or(search.to))) {}

  void read(std::size_t begin, std::size_t end) {
    previous_line_cue_ = last_cue_of_line_before(begin);
    for (std::size_t start = begin; start < end;) {
      std::size_t line_end = text_.find(line_break_, start);
      if (line_end == std::string_view::npos || line_end > end) line_end = end;
      line(++lines_, start, line_end);
      start = line_end + 1;
    }
  }

  std::size_t lines() const { return lines_; }
  bool saw_words() const { return saw_words_; }
  std::size_t total() const { return total_; }
  // By rank with a year; without one, the hits after a cue and then the others. Each in the text's order.
  const std::vector<Hit>& hits(std::size_t order) const { return hits_[order]; }

 private:
  // A piece's first line may follow a cue in the line before it, the last of the piece before.
  std::optional<CuePlace> last_cue_of_line_before(std::size_t begin) {
    if (begin == 0) return std::nullopt;
    const std::size_t newline = begin - 1;
    const std::size_t before = newline == 0 ? std::string_view::npos : text_.rfind(line_break_, newline - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    line_start_ = start;
    last_cue_.reset();
    std::size_t parts = 0;
    splitter_.split(text_.substr(start, newline - start), part_,
                    [&](const Part& part) { note_cues(0, ++parts, part.words); });
    return last_cue_;
  }

  void line(std::size_t number, std::size_t start, std::size_t end) {
    line_start_ = start;
    last_cue_.reset();
    std::uint64_t line_value = 0;
    std::size_t parts = 0;
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    splitter_.split(text_.substr(start, end - start), part_, [&](const Part& part) {
      const std::vector<Token>& words = part.words;
      ++parts;
      line_value += part.value;
      if (parts == 1) line_begin = words.front().begin;
      line_end = words.back().end;
      if (in_range(part.value))
        keep(number, parts, HitKind::hemistich, words.front().begin, words.back().end, part.value, cue_before());
      if (search_.year) {
        runs(number, parts, words);
      } else {
        if (part.cue) tails(number, parts, words);
        note_cues(number, parts, words);
      }
    });
    saw_words_ = saw_words_ || parts > 0;
    if (search_.year && parts > 1 && in_range(line_value))
      keep(number, 0, HitKind::line, line_begin, line_end, line_value, previous_line_cue_);
    // A line without words parts two poems: a cue in one marks nothing in the next.
    previous_line_cue_ = last_cue_;
  }

  bool in_range(std::uint64_t value) const { return value - from_ <= to_ - from_; }

  std::optional<CuePlace> cue_before() const { return last_cue_ ? last_cue_ : previous_line_cue_; }

  CuePlace place(std::size_t line, std::size_t part, const Token& word) const {
    return {line, part, static_cast<std::uint32_t>(line_start_ + word.begin),
            static_cast<std::uint32_t>(line_start_ + word.end)};
  }

  void note_cues(std::size_t line, std::size_t part, const std::vector<Token>& words) {
    for (const Token& word : words)
      if (word.cue) last_cue_ = place(line, part, word);
  }

  void keep(std::size_t line, std::size_t part, HitKind kind, std::size_t begin, std::size_t end, std::uint64_t value,
            const std::optional<CuePlace>& cue) {
    ++total_;
    // Each order keeps its own first hits: the answer lists the best, whichever piece holds them.
    const std::size_t order = search_.year ? rank_of(kind, cue.has_value()) - 1 : (cue ? 0 : 1);
    std::vector<Hit>& list = hits_[order];
    if (list.size() >= CHRONOGRAM_HIT_LIMIT) return;
    list.push_back({line, part, kind, static_cast<std::uint32_t>(line_start_ + begin),
                    static_cast<std::uint32_t>(line_start_ + end), value, cue});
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
          keep(line, part, HitKind::words, words[i].begin, words[j].end, value, cue_before());
      }
      if (words[i].cue) last_cue_ = place(line, part, words[i]);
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
      if (!in_range(value)) continue;
      std::size_t cue = j - 1;
      while (!words[cue].cue) --cue;
      keep(line, part, HitKind::after_cue, words[j].begin, words.back().end, value, place(line, part, words[cue]));
    }
  }

  std::string_view text_;
  const ChronogramSearch& search_;
  const LineSplitter& splitter_;
  char line_break_;
  std::uint64_t from_;
  std::uint64_t to_;
  std::size_t line_start_ = 0;                 // the byte the line being read starts at
  Part part_;                                  // the hemistich being read, its storage kept from line to line
  std::optional<CuePlace> previous_line_cue_;  // the last cue word of the line before
  std::optional<CuePlace> last_cue_;           // the last cue word read of this line
  bool saw_words_ = false;
  std::size_t lines_ = 0;
  std::size_t total_ = 0;
  std::array<std::vector<Hit>, RANKS> hits_;
};

// The pieces' hits, best first and in the text's order within a rank, numbered by the text's lines.
json answer_of(std::string_view text, const std::vector<Finder>& pieces, const ChronogramSearch& search,
               const CompiledRules& rules) {
  json hits = json::array();
  std::unordered_map<std::uint64_t, json> years;
  std::size_t total = 0;
  std::size_t lines = 0;
  for (const Finder& piece : pieces) {
    total += piece.total();
    lines += piece.lines();
  }
  for (std::size_t order = 0; order < RANKS; ++order) {
    std::size_t lines_before = 0;
    for (const Finder& piece : pieces) {
      for (const Hit& hit : piece.hits(order)) {
        if (hits.size() >= CHRONOGRAM_HIT_LIMIT) break;
        auto known = years.find(hit.value);
        if (known == years.end()) known = years.emplace(hit.value, overlapped_years(hit.value, search.calendar)).first;
        json& listed = hits.emplace_back(json{{"line", lines_before + hit.line},
                                              {"part", hit.part},
                                              {"kind", HIT_KIND_KEYS[static_cast<std::size_t>(hit.kind)]},
                                              {"text", text.substr(hit.begin, hit.end - hit.begin)},
                                              {"value", hit.value},
                                              {"cue", hit.cue.has_value()},
                                              {"years", known->second}});
        if (search.year) listed["rank"] = order + 1;
        if (hit.cue) {
          listed["cueWord"] = without_punctuation(text.substr(hit.cue->begin, hit.cue->end - hit.cue->begin));
          listed["cueAt"] = {{"line", lines_before + hit.cue->line}, {"part", hit.cue->part}};
        }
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
  for (std::size_t k = 0; k < pieces.size(); ++k) finders.emplace_back(text, search, splitter, line_break);
  run_in_parallel(pieces.size(), [&](std::size_t k) { finders[k].read(pieces[k].first, pieces[k].second); });
  if (std::none_of(finders.begin(), finders.end(), [](const Finder& f) { return f.saw_words(); }))
    return failure(ErrorCode::invalid_input, "در این متن واژه‌ای برای جست‌وجو نیست.");
  return answer_of(text, finders, search, compiled);
}

}  // namespace velmora
