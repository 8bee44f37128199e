// Rule sets: the presets, their stamps and counting under them.
#include "abjad/rule_set.hpp"

#include <cstdio>
#include <unordered_map>

#include "abjad/letter_classes.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/compatibility_letters.hpp"
#include "support/unicode_normalize.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

constexpr char32_t kAlef = U'ا';
constexpr char32_t kHamza = 0x0621;
constexpr char32_t kDaggerAlef = 0x0670;

// Looks up the rule set's own table by abjad position, so folded forms must be reduced to a base
// letter before they get here; anything else is worth 0.
std::uint32_t base_value(const RuleSet& rules, char32_t letter) {
  const auto position = order_position(letter, LetterOrder::abjad);
  return position ? rules.base_values[*position] : 0;
}

// Letters the normaliser folds onto a base letter whatever the rules say.
char32_t fixed_fold(char32_t c) {
  switch (c) {
    case 0x0623:
    case 0x0625:
    case 0x0671:
    case 0x0672:
    case 0x0673: return kAlef;
    case 0x0649:
    case 0x064A: return U'ی';
    case 0x06C0: return U'ه';
    case 0x0643: return U'ک';
    default: return 0;
  }
}

char32_t persian_base(char32_t c) {
  switch (c) {
    case U'پ': return U'ب';
    case U'چ': return U'ج';
    case U'ژ': return U'ز';
    case U'گ': return U'ک';
    default: return 0;
  }
}

// Three outcomes must stay apart: an ignored character (counts false), a letter that counts but is
// worth 0, and a letter with a value. A zero in `as` means that it stands for no base letter.
struct Letter {
  std::uint32_t value = 0;
  char32_t as = 0;
  bool counts = false;
};

// The multiplier serves آ read as two alefs: with the kabir table it is worth 2 but remains one
// letter.
Letter as_letter(const RuleSet& rules, char32_t base, std::uint32_t times = 1) {
  return {base_value(rules, base) * times, base, true};
}

Letter hamza(const RuleSet& rules) {
  // Still a letter, so it raises the letter count though not the total.
  if (rules.options.lone_hamza == LoneHamza::zero) return {0, 0, true};
  return as_letter(rules, kAlef);
}

// How one character counts, leaving aside the doubling a shadda asks for.
Letter read_letter(const RuleSet& rules, char32_t c) {
  // The order of the tests sets precedence: base letters, fixed folds, characters ruled by an
  // option, Persian letters, and extras last. An extra entry therefore cannot change a character
  // handled earlier, and may_be_extra_letter refuses those same characters.
  if (order_position(c, LetterOrder::abjad)) return as_letter(rules, c);
  if (const char32_t base = fixed_fold(c)) return as_letter(rules, base);
  const RuleOptions& o = rules.options;
  switch (c) {
    case kHamza: return hamza(rules);
    case 0x0622: return as_letter(rules, kAlef, o.alef_madda == AlefMadda::two_alefs ? 2 : 1);
    case 0x0624: return o.hamza_seats == HamzaSeats::as_hamza ? hamza(rules) : as_letter(rules, U'و');
    case 0x0626: return o.hamza_seats == HamzaSeats::as_hamza ? hamza(rules) : as_letter(rules, U'ی');
    case 0x0629: return as_letter(rules, o.ta_marbuta == TaMarbuta::as_te ? U'ت' : U'ه');
    case kDaggerAlef: return o.dagger_alef == DaggerAlef::as_alef ? as_letter(rules, kAlef) : Letter{};
    default: break;
  }
  if (const char32_t base = persian_base(c))
    return o.persian_letters == PersianLetters::zero ? Letter{0, 0, true} : as_letter(rules, base);
  // An extra read as a base letter takes that letter's value from the current table, and its own
  // value is not used. Only with `as` at zero does its own value count.
  if (const auto extra = rules.extra.find(c); extra != rules.extra.end())
    return extra->second.as ? as_letter(rules, extra->second.as) : Letter{extra->second.value, 0, true};
  return {};
}

IgnoredKind ignored_kind(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
    return IgnoredKind::digit;
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return IgnoredKind::latin;
  // The Latin letters with diacritics (é, ß, ş, ğ): Latin-1's letters, Latin Extended-A and -B and Additional.
  if ((c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x1E00 && c <= 0x1EFF))
    return IgnoredKind::latin;
  if ((c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640 || (c >= 0x0300 && c <= 0x036F))
    return IgnoredKind::mark;
  if (kept_as_letter(c)) return IgnoredKind::letter;
  return IgnoredKind::other;
}

bool is_space(char32_t c) {
  // Besides blanks, these are joiners, direction marks and the byte order mark. count leaves them
  // out of its list of ignored characters.
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == 0x200C || c == 0x200D ||
         c == 0x200E || c == 0x200F || c == 0xFEFF;
}

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

bool is_invisible(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x061C || c == 0xFEFF || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// What a look-alike comparison sees of a name: one spelling of each letter, no invisible characters.
std::u32string skeleton(std::u32string_view name) {
  std::u32string out;
  for (char32_t c : name) {
    if (is_invisible(c) || c == U' ') continue;
    if (c == 0x064A || c == 0x0649) c = U'ی';
    if (c == 0x0643) c = U'ک';
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    out += c;
  }
  return out;
}

}  // namespace

RuleSet kabir_rules() {
  RuleSet rules;
  rules.base_values = KABIR_VALUES;
  return rules;
}

RuleSet maghribi_values() {
  RuleSet rules = kabir_rules();
  for (std::size_t p = 0; p < ABJAD_ORDER.size(); ++p)
    rules.base_values[p] = letter_value(ABJAD_ORDER[p], AbjadSystem::maghribi);
  return rules;
}

std::string RuleSet::content() const {
  std::string out;
  for (std::uint32_t v : base_values) out += std::to_string(v) + ',';
  for (const RuleOption& option : RULE_OPTIONS) out += std::to_string(option.get(options));
  for (const auto& [letter, reading] : extra)
    out += ';' + std::to_string(letter) + '=' + std::to_string(reading.as) + '/' + std::to_string(reading.value);
  return out;
}

std::string RuleSet::stamp() const {
  for (const Preset& p : PRESETS)
    if (preset == p.key) return std::string(p.stamp);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08llx", static_cast<unsigned long long>(fnv1a(content()) >> 32));
  return name + "·" + digits;
}

const RuleSet& default_rules() {
  static const RuleSet rules = rules_of(PRESETS[0]);
  return rules;
}

const CompiledRules& compiled_preset(const Preset& preset) {
  static const auto compiled = [] {
    std::vector<CompiledRules> sets;
    sets.reserve(PRESETS.size());
    for (const Preset& p : PRESETS) sets.emplace_back(rules_of(p));
    return sets;
  }();
  return compiled[static_cast<std::size_t>(&preset - PRESETS.data())];
}

DottedTotals dotted_totals(const CompiledRules& rules, std::u32string_view text) {
  return {CompiledRules(rules.rules(), LetterSet::dotted).total(text),
          CompiledRules(rules.rules(), LetterSet::undotted).total(text)};
}

const CompiledRules& default_compiled_rules() { return compiled_preset(PRESETS[0]); }

const Preset* find_preset(std::string_view name) {
  for (const Preset& p : PRESETS)
    if (name == p.key || name == p.stamp || name == p.title) return &p;
  return nullptr;
}

RuleSet rules_of(const Preset& preset) {
  RuleSet rules = preset.build();
  rules.name = std::string(preset.title);
  rules.preset = std::string(preset.key);
  return rules;
}

std::optional<RuleSet> preset_rules(std::string_view name) {
  const Preset* preset = find_preset(name);
  if (preset == nullptr) return std::nullopt;
  return rules_of(*preset);
}

std::string rule_set_name(std::string_view name) { return to_utf8(nfc(decode_utf8(trim_view(name)))); }

bool looks_like_preset(std::string_view name) {
  const std::u32string wanted = skeleton(nfc(decode_utf8(name)));
  for (const Preset& p : PRESETS)
    for (std::string_view known : {p.key, p.stamp, p.title})
      if (wanted == skeleton(decode_utf8(known))) return true;
  return false;
}

bool may_be_extra_letter(char32_t c) {
  if (!kept_as_letter(c) || c < 0x80 || !compatibility_letters(c).empty()) return false;
  if (order_position(c, LetterOrder::abjad) || fixed_fold(c) || persian_base(c)) return false;
  switch (c) {
    case kHamza:
    case 0x0622:
    case 0x0624:
    case 0x0626:
    case 0x0629:
    case kDaggerAlef: return false;
    default: return true;
  }
}

bool is_dotted(char32_t letter) {
  switch (letter) {
    case 0x064A:  // ي
    case 0x0629:  // ة
    case 0x06C3:  // ۃ
    case 0x06AD:  // ڭ
    case 0x063A:  // غ
    case 0x0698:  // ژ
      return true;
    default: return letter_dots(letter) > 0;
  }
}

CompiledRules::CompiledRules(const RuleSet& rules, LetterSet letters)
    : rules_(rules), letters_(letters), doubles_(rules.options.shadda == Shadda::twice) {
  const RuleSet& standard = default_rules();
  auto compile = [&](char32_t c) {
    Letter now = read_letter(rules, c);
    const Letter before = read_letter(standard, c);
    if (letters != LetterSet::all && is_dotted(c) != (letters == LetterSet::dotted)) now.value = 0;
    return Reading{now.value, now.as, now.counts, now.counts != before.counts || now.value != before.value};
  };
  for (char32_t c = 0x0600; c < 0x0700; ++c) {
    arabic_[c - 0x0600] = compile(c);
    arabic_values_[c - 0x0600] = arabic_[c - 0x0600].counts ? arabic_[c - 0x0600].value : NOT_COUNTED;
  }
  // Read by `step`, which keeps the letter a shadda doubles.
  arabic_values_[kDaggerAlef - 0x0600] = NOT_COUNTED;
  for (const auto& [letter, reading] : rules.extra)
    if (letter < 0x0600 || letter >= 0x0700) others_[letter] = compile(letter);
}

CompiledRules::Reading CompiledRules::reading(char32_t c) const {
  if (c >= 0x0600 && c < 0x0700) return arabic_[c - 0x0600];
  if (c < 0x0600) return {};
  const auto found = others_.find(c);
  return found == others_.end() ? Reading{} : found->second;
}

std::uint64_t CompiledRules::total(std::u32string_view text) const {
  Tally tally(*this);
  for (const char32_t c : text) tally.add(c);
  return tally.sum();
}

std::optional<std::uint32_t> CompiledRules::fixed_value(char32_t c) const {
  // Gives a value only if it does not depend on the neighbours. Under doubling a shadda repeats
  // the letter before it, so it has none. A letter worth 0 does return 0.
  if (c < 0x0600 || c >= 0x0700 || (c == SHADDA && doubles_) || arabic_values_[c - 0x0600] == NOT_COUNTED)
    return std::nullopt;
  return arabic_values_[c - 0x0600];
}

CompiledRules::Step CompiledRules::step(char32_t c, std::uint32_t last) const {
  if (c == SHADDA && doubles_) return {last, last};
  // A presentation form or ligature counts as the letters it stands for, read one after another.
  if (const std::u32string_view letters = compatibility_letters(c); !letters.empty()) {
    std::uint32_t adds = 0;
    for (const char32_t letter : letters) {
      const Step part = step(letter, last);
      adds += part.adds;
      last = part.last;
    }
    return {adds, last};
  }
  // A dagger alif is a mark on the letter: a shadda beside it still doubles that letter.
  if (const Reading r = reading(c); r.counts) return {r.value, c == kDaggerAlef ? last : r.value};
  return {0, ignored_kind(c) == IgnoredKind::mark ? last : 0};
}

RuleCount CompiledRules::count(std::u32string_view text, std::size_t letter_limit) const {
  RuleCount out;
  auto add = [&](CountedLetter letter) {
    out.total += letter.value;
    ++out.letter_count;
    if (out.letters.size() < letter_limit) out.letters.push_back(letter);
  };
  std::unordered_map<char32_t, std::size_t> ignored_at;
  auto ignore = [&](char32_t c) {
    if (is_space(c)) return;
    if (const auto seen = ignored_at.find(c); seen != ignored_at.end()) {
      ++out.ignored[seen->second].count;
    } else if (out.ignored.size() < RULE_COUNT_IGNORED_LIMIT) {
      ignored_at.emplace(c, out.ignored.size());
      out.ignored.push_back({c, ignored_kind(c), 1});
    } else {
      out.ignored_complete = false;
    }
  };
  CountedLetter last{};
  bool after_letter = false;
  // `written` is the character of the text: a presentation form stands for the letters it is read as.
  auto visit = [&](char32_t c, char32_t written) {
    if (doubles_ && c == SHADDA) {
      if (after_letter) {
        add({written, last.as, last.value, true});
      } else {
        ignore(written);
      }
      return;
    }
    const Reading r = reading(c);
    if (r.counts) {
      const CountedLetter letter{written, r.as, r.value, r.changed};
      add(letter);
      // A dagger alif is a mark on the letter: a shadda beside it still doubles that letter, and with no
      // letter before it doubles nothing, as in `step`.
      if (c == kDaggerAlef) return;
      last = letter;
      after_letter = true;
      return;
    }
    if (ignored_kind(c) != IgnoredKind::mark) after_letter = false;
    if (c == written) ignore(c);
  };
  for (const char32_t c : text) {
    const std::u32string_view letters = compatibility_letters(c);
    if (letters.empty()) {
      visit(c, c);
    } else {
      for (const char32_t letter : letters) visit(letter, c);
    }
  }
  return out;
}

}  // namespace velmora
