// Reading a text's layout: which lines are verses, hemistichs, headings and breaks, and what a reference names.
#include "texts/parsed_text.hpp"

#include <algorithm>

#include "abjad/rule_set.hpp"
#include "chronogram/text_scanner.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"
#include "texts/sura_names.hpp"

namespace velmora {

namespace {

constexpr std::string_view SPACES = " \t\v\f";

std::string_view trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(SPACES);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(SPACES) - first + 1);
}

// The file's lines with line feeds only, whatever ended them: CR LF, LF or an old Macintosh CR.
std::string with_line_feeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out.push_back('\n');
    }
  }
  return out;
}

std::vector<std::uint32_t> line_starts_of(std::string_view body) {
  std::vector<std::uint32_t> starts{0};
  for (std::size_t at = body.find('\n'); at != std::string_view::npos; at = body.find('\n', at + 1))
    starts.push_back(static_cast<std::uint32_t>(at + 1));
  starts.push_back(static_cast<std::uint32_t>(body.size() + 1));
  return starts;
}

// "sura|verse|text": the sura and verse, and where the text starts; none for a line of another form.
struct QuranLine {
  std::uint32_t sura;
  std::uint32_t verse;
  std::size_t text_at;
};
std::optional<QuranLine> quran_line(std::string_view line) {
  const std::size_t first_bar = line.find('|');
  if (first_bar == std::string_view::npos) return std::nullopt;
  const std::size_t second_bar = line.find('|', first_bar + 1);
  if (second_bar == std::string_view::npos) return std::nullopt;
  const std::string_view sura = trimmed(line.substr(0, first_bar));
  const std::string_view verse = trimmed(line.substr(first_bar + 1, second_bar - first_bar - 1));
  const auto ascii_digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 4 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!ascii_digits(sura) || !ascii_digits(verse)) return std::nullopt;
  const auto s = static_cast<std::uint32_t>(std::stoul(std::string(sura)));
  const auto v = static_cast<std::uint32_t>(std::stoul(std::string(verse)));
  if (s < 1 || s > SURA_COUNT || v < 1) return std::nullopt;
  return QuranLine{s, v, second_bar + 1};
}

bool is_comment(std::string_view line) { return trimmed(line).starts_with('#'); }

// Lines whose words a search reads, split by the scanner the chronograms use, so that a word and a
// hemistich are the same thing to both. Where words begin and end does not depend on the rules.
class Layout {
 public:
  explicit Layout(ParsedText& text) : text_(text), splitter_(default_compiled_rules()) {}

  // The line's hemistichs and words, without keeping them.
  struct Shape {
    std::size_t parts = 0;
    std::size_t words = 0;
  };
  Shape shape(std::size_t line) {
    Shape shape;
    splitter_.split(text_.line(line), part_, [&](const Part& p) {
      ++shape.parts;
      shape.words += p.words.size();
    });
    return shape;
  }

  // Adds the line's words to the last verse, each hemistich a part, or all in one part when `one_part`.
  void add_words(std::size_t line, bool one_part) {
    bool first = true;
    splitter_.split(text_.line(line), part_, [&](const Part& p) {
      if (!one_part || first) text_.part_words.push_back(words_);
      first = false;
      words_ += static_cast<std::uint32_t>(p.words.size());
    });
  }
  std::uint32_t words() const { return words_; }

  void add_verse(std::size_t line, std::uint32_t group, std::uint32_t number) {
    const auto at = static_cast<std::uint32_t>(line);
    text_.verses.push_back({at, at, group, number, static_cast<std::uint32_t>(text_.part_words.size())});
  }

 private:
  ParsedText& text_;
  LineSplitter splitter_;
  Part part_;
  std::uint32_t words_ = 0;
};

bool holds_digit(std::string_view line) {
  for (std::size_t i = 0; i < line.size();)
    if (digit_value(next_valid_code_point(line, i))) return true;
  return false;
}

std::size_t blank_separated_tokens(std::string_view line) {
  std::size_t tokens = 0;
  bool in_token = false;
  for (std::size_t i = 0; i < line.size();) {
    const char32_t c = next_valid_code_point(line, i);
    const bool blank = c == U' ' || c == U'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F;
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  return tokens;
}

// What a line of a text other than a Quran is to its layout.
enum class Role : std::uint8_t { nothing, heading, verse };

// A line without words ends a poem; one of a digit and no word ("۱۲") or of one or two words in one
// hemistich ("غزل ۱۲", "رباعیات") heads the next. Metre leaves no real hemistich that short.
Role role_of(const Layout::Shape& shape, const ParsedText& text, std::size_t line) {
  if (shape.words == 0) return holds_digit(text.line(line)) ? Role::heading : Role::nothing;
  if (shape.parts == 1 && blank_separated_tokens(text.line(line)) <= 2) return Role::heading;
  return Role::verse;
}

void read_quran(ParsedText& text, Layout& layout, const std::vector<std::optional<QuranLine>>& verses) {
  for (std::size_t line = 1; line <= text.line_count(); ++line) {
    const std::optional<QuranLine>& verse = verses[line - 1];
    if (!verse || layout.shape(line).words == 0) continue;
    layout.add_verse(line, verse->sura, verse->verse);
    layout.add_words(line, true);
  }
}

// A couplet is a line of two hemistichs (parted by a tab, a run of spaces, «*», «/» or «|», as the
// chronogram scanner parts them), or two lines of one hemistich each, one after the other in a poem; a
// hemistich line left without its pair (before a break, a heading or a line of two) is a couplet alone.
// Headings part the poems of a text that has them, and there a blank line is only spacing (many copies set
// one between couplets); in a text without headings blank lines part them.
void read_poems(ParsedText& text, Layout& layout, const std::vector<Role>& roles,
                const std::vector<Layout::Shape>& shapes) {
  const bool headed = std::find(roles.begin(), roles.end(), Role::heading) != roles.end();
  std::uint32_t poem = 0;
  std::uint32_t couplet = 0;
  bool poem_ended = true;
  bool half_open = false;  // the last verse is one hemistich line, waiting for its second
  std::string heading;
  for (std::size_t line = 1; line <= text.line_count(); ++line) {
    if (roles[line - 1] != Role::verse) {
      half_open = false;
      if (roles[line - 1] == Role::heading) heading = std::string(trimmed(text.line(line)));
      poem_ended = poem_ended || roles[line - 1] == Role::heading || !headed;
      continue;
    }
    if (poem_ended) {
      ++poem;
      couplet = 0;
      text.headings.push_back(std::move(heading));
      heading.clear();
      poem_ended = false;
    }
    const bool two_hemistichs = shapes[line - 1].parts >= 2;
    if (half_open && !two_hemistichs) {
      text.verses.back().last_line = static_cast<std::uint32_t>(line);
      layout.add_words(line, false);
      half_open = false;
      continue;
    }
    layout.add_verse(line, poem, ++couplet);
    layout.add_words(line, false);
    half_open = !two_hemistichs;
  }
}

}  // namespace

std::string_view ParsedText::line(std::size_t number) const {
  const std::uint32_t begin = line_starts[number - 1];
  return std::string_view(body).substr(begin, line_starts[number] - 1 - begin);
}

std::size_t ParsedText::parts_of(std::size_t verse) const {
  const std::size_t end = verse + 1 < verses.size() ? verses[verse + 1].first_part : part_words.size() - 1;
  return end - verses[verse].first_part;
}

std::string_view ParsedText::verse_text(std::size_t verse) const {
  const std::uint32_t begin = line_starts[verses[verse].first_line - 1];
  return trimmed(std::string_view(body).substr(begin, line_starts[verses[verse].last_line] - 1 - begin));
}

std::vector<WordSpan> ParsedText::verse_words(std::size_t verse) const {
  std::vector<WordSpan> spans;
  const LineSplitter splitter(default_compiled_rules());
  Part part;
  for (std::size_t l = verses[verse].first_line; l <= verses[verse].last_line; ++l) {
    const std::uint32_t start = line_starts[l - 1];
    splitter.split(line(l), part, [&](const Part& p) {
      for (const Token& word : p.words) spans.push_back({start + word.begin, start + word.end});
    });
  }
  return spans;
}

std::optional<std::size_t> ParsedText::verse_at_line(std::size_t line) const {
  const auto after = std::upper_bound(verses.begin(), verses.end(), line,
                                      [](std::size_t l, const Verse& v) { return l < v.first_line; });
  if (after == verses.begin() || (after - 1)->last_line < line) return std::nullopt;
  return static_cast<std::size_t>(after - 1 - verses.begin());
}

Result<ParsedText> parse_text(std::string_view utf8) {
  if (!is_valid_utf8_in_parallel(utf8)) return failure(ErrorCode::invalid_input, std::string(NOT_UTF8_TEXT));
  // A byte-order mark a file kept would hide the first line's form.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  ParsedText text;
  text.body = with_line_feeds(utf8);
  text.line_starts = line_starts_of(text.body);
  std::vector<std::optional<QuranLine>> quran(text.line_count());
  bool is_quran = false;
  bool other_lines = false;
  for (std::size_t line = 1; line <= text.line_count() && !other_lines; ++line) {
    const std::string_view written = text.line(line);
    if (trimmed(written).empty() || is_comment(written)) continue;
    quran[line - 1] = quran_line(written);
    is_quran = is_quran || quran[line - 1];
    other_lines = !quran[line - 1];
  }
  if (is_quran && !other_lines) {
    text.kind = TextKind::quran;
    // Blanked in place, so lines keep their numbers and offsets: the reference is read, not searched.
    for (std::size_t line = 1; line <= text.line_count(); ++line) {
      const std::size_t begin = text.line_starts[line - 1];
      const std::size_t prefix = quran[line - 1] ? quran[line - 1]->text_at : text.line(line).size();
      std::fill_n(text.body.begin() + static_cast<std::ptrdiff_t>(begin), prefix, ' ');
    }
  }
  Layout layout(text);
  if (text.kind == TextKind::quran) {
    read_quran(text, layout, quran);
  } else {
    std::vector<Layout::Shape> shapes(text.line_count());
    std::vector<Role> roles(text.line_count());
    // Poems when a heading or a break stands before a verse, past the first.
    bool parted = false;
    bool verse_seen = false;
    bool break_after_verse = false;
    for (std::size_t line = 1; line <= text.line_count(); ++line) {
      shapes[line - 1] = layout.shape(line);
      const Role role = roles[line - 1] = role_of(shapes[line - 1], text, line);
      parted = parted || role == Role::heading || (role == Role::verse && break_after_verse);
      break_after_verse = break_after_verse || (role == Role::nothing && verse_seen);
      verse_seen = verse_seen || role == Role::verse;
    }
    // Headings alone would leave nothing to search: such a text is lines, however short.
    if (parted && verse_seen) {
      text.kind = TextKind::poems;
      read_poems(text, layout, roles, shapes);
    } else {
      for (std::size_t line = 1; line <= text.line_count(); ++line) {
        if (shapes[line - 1].words == 0) continue;
        layout.add_verse(line, 0, static_cast<std::uint32_t>(line));
        layout.add_words(line, false);
      }
    }
  }
  text.part_words.push_back(layout.words());
  if (layout.words() == 0) return failure(ErrorCode::invalid_input, "در این متن واژه‌ای نیست.");
  // Grown a line at a time: what a text holds for its life is its size, not what growing left spare.
  text.part_words.shrink_to_fit();
  text.verses.shrink_to_fit();
  text.line_starts.shrink_to_fit();
  return text;
}

std::string reference_of(const ParsedText& text, std::size_t verse) {
  const Verse& v = text.verses[verse];
  if (text.kind == TextKind::lines) return std::to_string(v.number);
  return std::to_string(v.group) + ":" + std::to_string(v.number);
}

std::optional<std::size_t> find_reference(const ParsedText& text, std::string_view reference) {
  reference = trim_view(reference);
  const std::size_t colon = reference.find(':');
  const bool grouped = text.kind != TextKind::lines;
  if ((colon != std::string_view::npos) != grouped) return std::nullopt;
  constexpr std::uint64_t LARGEST = 0xFFFFFFFF;
  const std::optional<std::uint64_t> group =
      grouped ? parse_decimal(trim_view(reference.substr(0, colon)), LARGEST) : std::optional<std::uint64_t>{0};
  const std::optional<std::uint64_t> number =
      parse_decimal(trim_view(grouped ? reference.substr(colon + 1) : reference), LARGEST);
  if (!group || !number) return std::nullopt;
  const auto found = std::find_if(text.verses.begin(), text.verses.end(),
                                  [&](const Verse& v) { return v.group == *group && v.number == *number; });
  if (found == text.verses.end()) return std::nullopt;
  return static_cast<std::size_t>(found - text.verses.begin());
}

nlohmann::json place_of(const ParsedText& text, std::size_t verse, std::optional<std::size_t> hemistich) {
  const Verse& v = text.verses[verse];
  // A couplet on two lines holds a hemistich on each.
  const std::size_t line = v.first_line + (hemistich && v.last_line > v.first_line ? *hemistich - 1 : 0);
  nlohmann::json place{{"line", line}};
  if (text.kind == TextKind::quran) {
    place["sura"] = v.group;
    place["verse"] = v.number;
    place["suraName"] = sura_name(v.group);
  } else if (text.kind == TextKind::poems) {
    place["poem"] = v.group;
    place["couplet"] = v.number;
    if (const std::string& heading = text.headings[v.group - 1]; !heading.empty()) place["heading"] = heading;
  }
  if (hemistich) place["hemistich"] = *hemistich;
  return place;
}

}  // namespace velmora
