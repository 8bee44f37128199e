// Chronogram reading and search. A text is read a line at a time, so memory follows the longest line and
// the hits kept, not the text.
#include "reports/chronogram.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "support/decimal.hpp"
#include "support/parallel.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

using nlohmann::json;

constexpr std::array<CalendarKind, 3> CALENDARS = {CalendarKind::hijri, CalendarKind::solar, CalendarKind::gregorian};
constexpr std::array<std::string_view, 3> CALENDAR_KEYS = {"hijri", "solar", "gregorian"};
constexpr std::array<std::string_view, 3> CALENDAR_NAMES = {"هجری قمری", "هجری شمسی", "میلادی"};
constexpr std::array<std::array<std::string_view, 12>, 3> MONTH_NAMES = {{
    {"محرم", "صفر", "ربیع‌الاول", "ربیع‌الثانی", "جمادی‌الاول",
     "جمادی‌الثانی", "رجب", "شعبان", "رمضان", "شوال", "ذی‌القعده", "ذی‌الحجه"},
    {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر", "دی", "بهمن", "اسفند"},
    {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر", "اکتبر", "نوامبر", "دسامبر"},
}};

std::size_t index_of(CalendarKind calendar) { return static_cast<std::size_t>(calendar); }

std::string persian_number(std::int64_t n) {
  static constexpr std::array<std::string_view, 10> DIGITS = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string out;
  for (char c : std::to_string(n)) out += c == '-' ? std::string_view("-") : DIGITS[c - '0'];
  return out;
}

const std::string& year_range_text() {
  static const std::string text =
      fmt::format("از {} تا {}", persian_number(CHRONOGRAM_MIN_YEAR), persian_number(CHRONOGRAM_MAX_YEAR));
  return text;
}

struct YearSpan {
  std::array<CalendarDate, 3> first;  // by calendar
  std::array<CalendarDate, 3> last;
};

Result<YearSpan> span_of(std::int64_t year, CalendarKind calendar) {
  const auto begin = first_day_of_year(calendar, static_cast<std::int32_t>(year));
  const auto next = first_day_of_year(calendar, static_cast<std::int32_t>(year + 1));
  if (!begin || !next) return failure(ErrorCode::internal, "تقویم‌ها در دسترس نیستند");
  YearSpan span{};
  for (CalendarKind other : CALENDARS) {
    const auto first = date_of_day(other, *begin);
    const auto last = date_of_day(other, *next - 1);
    if (!first || !last) return failure(ErrorCode::internal, "تقویم‌ها در دسترس نیستند");
    span.first[index_of(other)] = *first;
    span.last[index_of(other)] = *last;
  }
  return span;
}

bool before_gregorian_reform(const CalendarDate& d) {
  return d.year < 1582 || (d.year == 1582 && (d.month < 10 || (d.month == 10 && d.day < 15)));
}

json date_json(CalendarKind calendar, const CalendarDate& d) {
  json out{{"year", d.year},
           {"month", d.month},
           {"day", d.day},
           {"monthName", MONTH_NAMES[index_of(calendar)][static_cast<std::size_t>(d.month - 1) % 12]}};
  if (calendar == CalendarKind::gregorian && before_gregorian_reform(d)) out["julian"] = true;
  return out;
}

Result<std::int64_t> checked_year(std::int64_t year, std::string_view what) {
  if (year < CHRONOGRAM_MIN_YEAR || year > CHRONOGRAM_MAX_YEAR)
    return failure(ErrorCode::invalid_input,
                   fmt::format("{} {} را نمی‌توان سال خواند: سال باید {} باشد.", what,
                               persian_number(year), year_range_text()));
  return year;
}

// ── reading a text ──
constexpr std::size_t LONGEST_TEXT = std::size_t{1} << 31;

bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == U'\r';
}

// Where a line holding two hemistichs is usually split, besides a tab or a run of spaces.
bool is_separator(char32_t c) {
  return c == U'\t' || c == U'*' || c == 0x066D || c == U'/' || c == U'|' || c == 0x2016 || c == 0xFF0A;
}

// The Arabic and Persian letters of the Arabic block, the letters of nearly every word.
bool is_block_letter(char32_t c) {
  return c >= 0x0621 && c <= 0x06D3 && !(c >= 0x064B && c <= 0x066D) && c != 0x0640 && c != 0x0670;
}

// The words that announce a chronogram (its date, its year, its "matter", the unseen voice that speaks it).
constexpr std::array<std::string_view, 14> CUE_WORDS = {
    "تاریخ", "تاریخش", "تاریخی", "تواریخ", "سال", "سالش", "سنه", "سنة", "ماده", "مادهٔ", "ماده‌تاریخ",
    "هاتف",  "هاتفم",  "هاتفی"};

// `plain`: the word is of the 28 letters alone and so its own normal form; any other needs the normaliser.
bool is_cue(std::string_view word, bool plain) {
  // By length in bytes, so most words meet no comparison at all.
  static const std::array<std::vector<std::string>, 64> CUES = [] {
    std::array<std::vector<std::string>, 64> cues;
    for (std::string_view cue : CUE_WORDS) {
      std::string normal = to_utf8(normalize_text(cue));
      cues.at(normal.size()).push_back(std::move(normal));
    }
    return cues;
  }();
  const auto listed = [](std::string_view w) {
    if (w.size() >= CUES.size()) return false;
    const std::vector<std::string>& same_length = CUES[w.size()];
    return std::find(same_length.begin(), same_length.end(), w) != same_length.end();
  };
  return listed(word) || (!plain && listed(to_utf8(normalize_text(word))));
}

// The code point at byte `i`, which moves past it: ASCII and the Arabic block read in place, since
// a text of words is nearly all of them.
inline char32_t read_code_point(std::string_view line, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(line[i]);
  if (lead < 0x80) return ++i, lead;
  if ((lead & 0xFC) == 0xD8) {
    const char32_t c = 0x0600 | ((static_cast<char32_t>(lead) & 0x03) << 6) | (line[i + 1] & 0x3F);
    i += 2;
    return c;
  }
  return next_valid_code_point(line, i);
}

// Sixteen bytes: a hemistich of a text with no line breaks holds all its words at once.
struct Token {
  std::uint32_t begin;  // bytes of the line, a text being under LONGEST_TEXT
  std::uint32_t end;
  std::uint64_t value : 63;  // no text that short reaches the 64th bit
  std::uint64_t cue : 1;
};

struct Part {
  std::vector<Token> words;
  std::uint64_t value = 0;  // of all its words
  bool cue = false;         // any of its words a cue
};

// Splits lines of well-formed UTF-8 into hemistichs of words, counting each word as its bytes go by.
class LineSplitter {
 public:
  explicit LineSplitter(const CompiledRules& rules) : rules_(rules) {
    // Every cue starts with one of these: a word that is not its own normal form is compared only then.
    static constexpr std::u32string_view CUE_INITIALS = U"تسمه";
    for (std::string_view cue : CUE_WORDS) cue_values_.set(rules.total(normalize_text(cue)) % cue_values_.size());
    for (char32_t c = 0x0600; c < 0x0700; ++c) {
      BlockCharacter& b = block_[c - 0x0600];
      b.kinds = (is_block_letter(c) || kept_as_letter(c)) ? std::uint32_t{LETTER} : 0u;
      if (std::find(ABJAD_ORDER.begin(), ABJAD_ORDER.end(), c) != ABJAD_ORDER.end()) b.kinds |= PLAIN;
      if (CUE_INITIALS.find(c) != std::u32string_view::npos) b.kinds |= CUE_INITIAL;
      const std::optional<std::uint32_t> value = rules.fixed_value(c);
      if (value && c != STAR) {
        b.value = *value;
      } else {
        b.kinds |= SLOW;
      }
    }
  }

  // Hands each hemistich of the line that holds a word to `visit` as soon as it ends, so a line of any
  // length holds one hemistich at a time. `part` keeps its storage from line to line.
  template <typename Visit>
  void split(std::string_view line, Part& part, Visit&& visit) const {
    const auto clear_part = [&] {
      part.words.clear();
      part.value = 0;
      part.cue = false;
    };
    const auto next_part = [&] {
      if (!part.words.empty()) visit(static_cast<const Part&>(part));
      clear_part();
    };
    clear_part();
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    const auto is_block_lead = [bytes](std::size_t at) { return (bytes[at] & 0xFC) == 0xD8; };
    // Given the word's state rather than sharing it, so the loop below keeps that state in registers.
    const auto keep_word = [&](std::size_t begin, std::size_t end, std::uint64_t value, bool plain) {
      // A word of plain letters is its own normal form: unless its value is a cue's, it is none.
      const bool may_cue = plain ? cue_values_[value % cue_values_.size()]
                                 : is_block_lead(begin) && (block_[low_byte(bytes + begin)].kinds & CUE_INITIAL);
      const bool cue = may_cue && is_cue(line.substr(begin, end - begin), plain);
      part.words.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), value, cue});
      part.value += value;
      part.cue = part.cue || cue;
    };
    CompiledRules::Tally tally(rules_);
    // What a word's characters are, gathered as they go by: any of them a letter, all of them plain letters.
    std::uint32_t any = 0;
    std::uint32_t all = PLAIN;
    const auto word_end = [&](std::size_t begin, std::size_t end) {
      if (any & LETTER) keep_word(begin, end, tally.sum(), all & PLAIN);
      tally.clear();
      any = 0;
      all = PLAIN;
    };
    const auto peek = [&](std::size_t at) { return read_code_point(line, at); };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size;) {
      // Inside a word nearly every character is a two-byte one of the Arabic block (lead byte D8 to DB), and
      // between words stands a single space: both are read straight from the bytes.
      while (i + 1 < size && is_block_lead(i)) {
        const std::uint32_t low = low_byte(bytes + i);
        const BlockCharacter& b = block_[low];
        if (b.kinds & SLOW) {
          if (low == (STAR & 0xFF)) break;
          tally.add(0x0600 | low);
        } else {
          tally.add_fixed(b.value);
        }
        any |= b.kinds;
        all &= b.kinds;
        i += 2;
      }
      if (i + 1 < size && bytes[i] == ' ' && is_block_lead(i + 1)) {
        word_end(start, i);
        start = ++i;
        continue;
      }
      const std::size_t at = i;
      const char32_t c = i < size ? read_code_point(line, i) : (++i, U' ');
      const bool blank = is_blank(c);
      if (is_separator(c) || (blank && i < size && is_blank(peek(i)))) {
        word_end(start, at);
        while (i < size && (is_separator(peek(i)) || is_blank(peek(i)))) read_code_point(line, i);
        next_part();
        start = i;
      } else if (blank) {
        word_end(start, at);
        start = i;
      } else {
        tally.add(c);
        if (c > 0x7F && kept_as_letter(c)) any |= LETTER;
        all = 0;
      }
    }
    next_part();
  }

 private:
  static constexpr char32_t STAR = 0x066D;  // the Arabic star that parts hemistichs
  enum : std::uint32_t { LETTER = 1, PLAIN = 2, CUE_INITIAL = 4, SLOW = 8 };
  // A character of the Arabic block as these rules read it; SLOW ones need the tally's own reading or part
  // hemistichs.
  struct BlockCharacter {
    std::uint32_t value = 0;
    std::uint32_t kinds = 0;
  };
  // The character's offset in the block, from its two bytes.
  static std::uint32_t low_byte(const unsigned char* at) { return ((at[0] & 0x03u) << 6) | (at[1] & 0x3Fu); }

  const CompiledRules& rules_;
  std::array<BlockCharacter, 0x100> block_{};
  std::bitset<1024> cue_values_;  // by value modulo its size
};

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

json years_json(std::uint64_t value, CalendarKind calendar) {
  const Result<YearSpan> span = span_of(static_cast<std::int64_t>(value), calendar);
  if (!span) return nullptr;
  json out = json::object();
  for (CalendarKind c : CALENDARS)
    out[CALENDAR_KEYS[index_of(c)]] = {span.value().first[index_of(c)].year, span.value().last[index_of(c)].year};
  return out;
}

// The pieces' hits in the text's order, cue hits first, numbered by the text's lines.
json answer_of(std::vector<Finder>& pieces, const ChronogramSearch& search, const RuleSet& rules) {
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
        if (known == years.end()) known = years.emplace(hit.value, years_json(hit.value, search.calendar)).first;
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
  return {{"stamp", rules.stamp()},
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

struct Adjustment {
  std::uint64_t value = 0;
  bool given = false;
};

// A number typed as itself, or the letters of a word or a letter.
Result<Adjustment> adjustment(std::string_view text, const CompiledRules& rules, std::string_view what) {
  const std::string_view trimmed = trim_view(text);
  if (trimmed.empty()) return Adjustment{};
  constexpr std::uint64_t LARGEST = CHRONOGRAM_MAX_YEAR * 10;
  if (const auto number = parse_decimal(trimmed, LARGEST)) return Adjustment{*number, true};
  switch (number_fault(trimmed)) {
    case NumberFault::too_large:
      return failure(ErrorCode::invalid_input, fmt::format("عدد «{}» ({}) بیش از اندازه بزرگ است: عدد باید تا {} باشد.",
                                                           trimmed, what, persian_number(LARGEST)));
    case NumberFault::negative:
      return failure(
          ErrorCode::invalid_input,
          fmt::format("عدد «{}» ({}) منفی است: عددی مثبت یا واژه‌ای بنویس.", trimmed,
                      what));
    case NumberFault::fraction:
      return failure(
          ErrorCode::invalid_input,
          fmt::format("عدد «{}» ({}) اعشاری است: عددی درست یا واژه‌ای بنویس.",
                      trimmed, what));
    case NumberFault::not_a_number: break;
  }
  const std::uint64_t value = rules.total(decode_utf8(trimmed));
  if (value == 0)
    return failure(ErrorCode::invalid_input, fmt::format("در «{}» ({}) حرفی با ارزش یا عددی نیست.", trimmed, what));
  return Adjustment{value, true};
}

}  // namespace

std::string_view calendar_key(CalendarKind calendar) { return CALENDAR_KEYS[index_of(calendar)]; }

Result<std::int64_t> read_year(std::string_view text, std::string_view what) {
  const std::string_view trimmed = trim_view(text);
  if (trimmed.empty()) return failure(ErrorCode::invalid_input, fmt::format("{} را وارد کن.", what));
  const auto number = parse_decimal(trimmed, std::numeric_limits<std::uint64_t>::max());
  if (!number) {
    switch (number_fault(trimmed)) {
      case NumberFault::too_large:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» بسیار بزرگ است: سال باید {} باشد.", what, trimmed, year_range_text()));
      case NumberFault::negative:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» منفی است: سال باید {} باشد.", what, trimmed, year_range_text()));
      case NumberFault::fraction:
        return failure(ErrorCode::invalid_input,
                       fmt::format("{} «{}» اعشاری است: سال عددی درست {} است.", what, trimmed, year_range_text()));
      case NumberFault::not_a_number: break;
    }
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "{} «{}» عدد نیست: یک سال با رقم‌های فارسی یا لاتین بنویس.", what,
            trimmed));
  }
  if (*number > static_cast<std::uint64_t>(CHRONOGRAM_MAX_YEAR))
    return failure(ErrorCode::invalid_input,
                   fmt::format("{} «{}» بیرون از تقویم‌هاست: سال باید {} باشد.", what,
                               trimmed, year_range_text()));
  return checked_year(static_cast<std::int64_t>(*number), what);
}

Result<nlohmann::json> year_reading(std::int64_t year, CalendarKind calendar) {
  if (const Result<std::int64_t> checked = checked_year(year, "سال"); !checked) return checked.failure();
  const Result<YearSpan> span = span_of(year, calendar);
  if (!span) return span.failure();
  json spans = json::array();
  std::array<CalendarKind, 3> order{calendar};
  std::size_t n = 1;
  for (CalendarKind c : CALENDARS)
    if (c != calendar) order[n++] = c;
  for (CalendarKind c : order) {
    const CalendarDate& first = span.value().first[index_of(c)];
    const CalendarDate& last = span.value().last[index_of(c)];
    json entry{{"calendar", calendar_key(c)},
               {"name", CALENDAR_NAMES[index_of(c)]},
               {"first", date_json(c, first)},
               {"last", date_json(c, last)}};
    if (first.year < 1) entry["beforeEpoch"] = true;
    spans.push_back(std::move(entry));
  }
  return json{{"calendar", calendar_key(calendar)}, {"year", year}, {"spans", std::move(spans)}};
}

Result<nlohmann::json> chronogram_value(std::string_view input, std::string_view add, std::string_view subtract,
                                        CalendarKind calendar, const RuleSet& rules) {
  const std::string_view phrase = trim_view(input);
  if (phrase.empty()) return failure(ErrorCode::invalid_input, "عبارت ماده‌تاریخ را وارد کن.");
  const CompiledRules compiled(rules);
  const std::uint64_t letters = compiled.total(decode_utf8(phrase));
  if (letters == 0) return failure(ErrorCode::invalid_input, "در این عبارت حرفی با ارزش ابجد نیست.");
  const Result<Adjustment> plus = adjustment(add, compiled, "افزودنی");
  if (!plus) return plus.failure();
  const Result<Adjustment> minus = adjustment(subtract, compiled, "کاستنی");
  if (!minus) return minus.failure();
  const std::int64_t year = static_cast<std::int64_t>(letters) + static_cast<std::int64_t>(plus.value().value) -
                            static_cast<std::int64_t>(minus.value().value);
  Result<json> reading = year_reading(year, calendar);
  if (!reading) {
    if (reading.code() != ErrorCode::invalid_input) return reading.failure();
    return failure(
        ErrorCode::invalid_input,
        fmt::format(
            "ارزش این عبارت {} است و {} را نمی‌توان سال خواند: سال باید {} باشد.",
            persian_number(static_cast<std::int64_t>(letters)), persian_number(year), year_range_text()));
  }
  json out{{"input", phrase},
           {"stamp", rules.stamp()},
           {"letters", letters},
           {"year", year},
           {"calendar", calendar_key(calendar)},
           {"reading", std::move(reading).value()}};
  if (plus.value().given) out["add"] = {{"text", trim_view(add)}, {"value", plus.value().value}};
  if (minus.value().given) out["subtract"] = {{"text", trim_view(subtract)}, {"value", minus.value().value}};
  return out;
}

Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search, const RuleSet& rules) {
  return chronogram_find(text, search, rules, parallel_parts(text.size()));
}

Result<nlohmann::json> chronogram_find(std::string_view text, const ChronogramSearch& search, const RuleSet& rules,
                                       std::size_t pieces_wanted) {
  if (text.size() >= LONGEST_TEXT)
    return failure(
        ErrorCode::invalid_input,
        "این متن از ۲ گیگابایت بزرگ‌تر است؛ آن را در چند بخش جست‌وجو کن.");
  if (!is_valid_utf8_in_parallel(text)) return failure(ErrorCode::invalid_input, std::string(NOT_UTF8_TEXT));
  if (search.max_words < 1 || search.max_words > CHRONOGRAM_MAX_WORDS)
    return failure(ErrorCode::invalid_input,
                   fmt::format("بیشینهٔ واژه‌ها باید از ۱ تا {} باشد.",
                               persian_number(CHRONOGRAM_MAX_WORDS)));
  if (search.year) {
    if (const auto year = checked_year(*search.year, "سال"); !year) return year.failure();
  } else {
    if (const auto from = checked_year(search.from, "آغاز بازه"); !from) return from.failure();
    if (const auto to = checked_year(search.to, "پایان بازه"); !to) return to.failure();
    if (search.from > search.to)
      return failure(ErrorCode::invalid_input, "آغاز بازه از پایان آن بزرگ‌تر است.");
  }
  const CompiledRules compiled(rules);
  const LineSplitter splitter(compiled);
  const char line_break = line_break_of(text);
  const auto pieces = pieces_of(text, pieces_wanted == 0 ? 1 : pieces_wanted, line_break);
  std::vector<Finder> finders;
  for (std::size_t k = 0; k < pieces.size(); ++k) finders.emplace_back(search, splitter, line_break);
  run_in_parallel(pieces.size(), [&](std::size_t k) { finders[k].read(text, pieces[k].first, pieces[k].second); });
  if (std::none_of(finders.begin(), finders.end(), [](const Finder& f) { return f.saw_words(); }))
    return failure(ErrorCode::invalid_input, "در این متن واژه‌ای برای جست‌وجو نیست.");
  return answer_of(finders, search, rules);
}

}  // namespace velmora
