// Counting rules as data: the letter values and the choices traditions disagree on, so that a total can
// always be told together with the rules that made it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Each choice's first value is the program's long-standing reading; together they make the default set.
enum class TaMarbuta : std::uint8_t { as_he, as_te };         // ة = ه (5) or ت (400)
enum class LoneHamza : std::uint8_t { as_alef, zero };        // ء alone = ا or nothing
enum class AlefMadda : std::uint8_t { one_alef, two_alefs };  // آ = ا or ا + ا
enum class HamzaSeats : std::uint8_t { folded, as_hamza };    // ؤ ئ = و ی or the ء they carry
enum class Shadda : std::uint8_t { once, twice };             // the doubled letter counted once or twice
enum class DaggerAlef : std::uint8_t { ignored, as_alef };    // the small alif above (ٰ)
enum class PersianLetters : std::uint8_t { as_base, zero };   // پ چ ژ گ = ب ج ز ک or nothing

struct RuleOptions {
  TaMarbuta ta_marbuta = TaMarbuta::as_he;
  LoneHamza lone_hamza = LoneHamza::as_alef;
  AlefMadda alef_madda = AlefMadda::one_alef;
  HamzaSeats hamza_seats = HamzaSeats::folded;
  Shadda shadda = Shadda::once;
  DaggerAlef dagger_alef = DaggerAlef::ignored;
  PersianLetters persian_letters = PersianLetters::as_base;
  friend bool operator==(const RuleOptions&, const RuleOptions&) = default;
};

// A letter outside the base alphabet counts as a base letter (its value follows that letter's) or as a
// fixed number.
struct ExtraLetter {
  char32_t as = 0;  // a base letter, or 0 when `value` is fixed
  std::uint32_t value = 0;
  friend bool operator==(const ExtraLetter&, const ExtraLetter&) = default;
};

struct RuleSet {
  std::string name;
  std::string preset;                           // the preset's key ("iranian", ...); empty for a user's own set
  std::array<std::uint32_t, 28> base_values{};  // in ABJAD_ORDER
  RuleOptions options;
  std::map<char32_t, ExtraLetter> extra;

  // What decides the values (everything but the name and preset key), written out whole: two sets count
  // alike exactly when their contents are equal, so caches key on it.
  std::string content() const;
  // What a total is labelled with: a preset's short name, or the name and eight hex digits of a hash of
  // the content. Only a display name: a set is known by its content.
  std::string stamp() const;
  bool same_rules(const RuleSet& other) const { return content() == other.content(); }
};

// ── the options, one row each: the JSON form, the page, the help and the stamp read this table ──
struct RuleOptionChoice {
  std::string_view key;    // in the JSON form
  std::string_view label;  // as the page offers it
};
struct RuleOption {
  std::string_view key;                     // in the JSON form
  std::string_view decides;                 // what the page calls it
  std::array<RuleOptionChoice, 2> choices;  // the first is the default's
  std::string_view help;                    // one line for the command-line help
  std::uint8_t (*get)(const RuleOptions&);  // the field's choice, as an index into `choices`
  void (*set)(RuleOptions&, std::uint8_t);
};

namespace rule_option_detail {
template <class>
struct FieldOf;
template <class T>
struct FieldOf<T RuleOptions::*> {
  using type = T;
};
template <auto Field>
constexpr RuleOption row(std::string_view key, std::string_view decides, std::array<RuleOptionChoice, 2> choices,
                         std::string_view help) {
  using E = typename FieldOf<decltype(Field)>::type;
  return {key,
          decides,
          choices,
          help,
          [](const RuleOptions& o) { return static_cast<std::uint8_t>(o.*Field); },
          [](RuleOptions& o, std::uint8_t choice) { o.*Field = static_cast<E>(choice); }};
}
}  // namespace rule_option_detail

inline constexpr std::array RULE_OPTIONS = {
    rule_option_detail::row<&RuleOptions::ta_marbuta>("taMarbuta", "ة (تای گرد)",
                                                      {{{"he", "مانند ه (۵)"}, {"te", "مانند ت (۴۰۰)"}}},
                                                      "ta marbuta counted as he (5) or te (400)"),
    rule_option_detail::row<&RuleOptions::lone_hamza>(
        "loneHamza", "ء تنها", {{{"alef", "مانند ا (۱)"}, {"zero", "شمرده نمی‌شود (۰)"}}},
        "a lone hamza counted as alef (1) or as nothing"),
    rule_option_detail::row<&RuleOptions::alef_madda>(
        "alefMadda", "آ", {{{"one", "یک الف (۱)"}, {"two", "دو الف (۲)"}}}, "alef madda counted as one alef or two"),
    rule_option_detail::row<&RuleOptions::hamza_seats>("hamzaSeats", "ؤ و ئ",
                                                       {{{"folded", "مانند و و ی"}, {"hamza", "مانند ء"}}},
                                                       "hamza on waw and ya counted as the seat or as the hamza"),
    rule_option_detail::row<&RuleOptions::shadda>("shadda", "تشدید",
                                                  {{{"once", "حرف یک بار"}, {"twice", "حرف دو بار"}}},
                                                  "a doubled letter counted once or twice"),
    rule_option_detail::row<&RuleOptions::dagger_alef>(
        "daggerAlef", "الف کوچک (ٰ)", {{{"ignored", "شمرده نمی‌شود"}, {"alef", "مانند ا"}}},
        "the dagger alif ignored or counted as alef"),
    rule_option_detail::row<&RuleOptions::persian_letters>(
        "persianLetters", "پ چ ژ گ", {{{"base", "مانند ب ج ز ک"}, {"zero", "شمرده نمی‌شوند (۰)"}}},
        "the Persian letters counted as their Arabic bases or as nothing"),
};

// ── the presets, one row each: the chooser, the help, the stamp and the lookup read this table; a new
// tradition is a new row ──
struct Preset {
  std::string_view key;    // in a `rules` argument
  std::string_view title;  // as a chooser lists it
  std::string_view stamp;
  std::string_view about;  // what it counts, for the help page
  std::string_view help;   // the same in a line of English, for the manual
  RuleSet (*build)();      // its values, options and extras
};
// The kabir values with every option at its first choice and no extra letter: what each preset starts from.
RuleSet kabir_rules();
RuleSet maghribi_values();

inline constexpr std::array PRESETS = {
    Preset{
        "iranian", "ایرانی (پیش‌فرض)", "ایرانی",
        "ة = ه (۵)، ء تنها = ا، آ = یک الف، ؤ و ئ = و و ی، تشدید و الف کوچک شمرده نمی‌شوند، پ چ ژ گ = ب ج ز ک.",
        "the program's reading and every report's: ta marbuta as he, Persian letters as their bases", kabir_rules},
    Preset{
        "maghribi", "مغربی", "مغربی",
        "همان، با ارزش‌های مغربی ص ۶۰، ض ۹۰، س ۳۰۰، ظ ۸۰۰، غ ۹۰۰، ش ۱۰۰۰.",
        "the same with the Maghribi values of sad, dad, sin, za, ghayn and shin", maghribi_values},
    Preset{
        "urdu", "اردو", "اردو",
        "ٹ = ت، ڈ = د، ڑ = ر، ں = ن، ے و ۓ = ی، ۃ و ہ و ۂ = ه، ھ = ه، و حرف مشدد دو بار (چنان‌که در ماده‌تاریخ‌های "
        "اردو رایج است). منابع دربارهٔ ھ هم‌نظر نیستند (ه یا ۰)؛ ما ه را برگزیدیم و در مجموعه خودت می‌توانی ۰ "
        "بگذاری.",
        "the Urdu letters as the letters they stand for, a doubled letter counted twice",
        [] {
          RuleSet rules = kabir_rules();
          rules.options.shadda = Shadda::twice;
          // ٹ ڈ ڑ ں ے, the round and the hanging he (ۃ ہ ۂ) and the two-eyed he (ھ).
          rules.extra = {
              {0x0679, {U'ت', 0}}, {0x0688, {U'د', 0}}, {0x0691, {U'ر', 0}}, {0x06BA, {U'ن', 0}}, {0x06D2, {U'ی', 0}},
              {0x06D3, {U'ی', 0}}, {0x06C3, {U'ه', 0}}, {0x06C1, {U'ه', 0}}, {0x06C2, {U'ه', 0}}, {0x06BE, {U'ه', 0}},
          };
          return rules;
        }},
    Preset{
        "ottoman", "عثمانی", "عثمانی",
        "ة = ت (۴۰۰)، چنان‌که عبارت‌های قرآنی در تاریخ‌های عثمانی خوانده می‌شوند؛ ڭ = ن؛ پ چ ژ گ = ب ج ز ک؛ "
        "تشدید یک بار. منابع هم‌نظر نیستند: برخی ة را در متن‌های عثمانی هم ه (۵) می‌شمارند؛ در مجموعه خودت "
        "می‌توانی آن را تغییر دهی.",
        "ta marbuta as te (400), kaf with three dots (nun kaf) as nun, a doubled letter counted once",
        [] {
          RuleSet rules = kabir_rules();
          rules.options.ta_marbuta = TaMarbuta::as_te;
          rules.extra = {{0x06AD, {U'ن', 0}}};  // ڭ, the nasal n written with kaf
          return rules;
        }},
};

// Today's normaliser and kabir table: the first preset.
const RuleSet& default_rules();
// By key, stamp or title; none for anything else.
const Preset* find_preset(std::string_view name);
// A preset's set, named by its title and key.
RuleSet rules_of(const Preset& preset);
std::optional<RuleSet> preset_rules(std::string_view name);

// A set's name as it is kept and looked up: trimmed and in NFC, so a name typed twice is found once.
std::string rule_set_name(std::string_view name);
// Whether a user's name would pass for a preset's: the same name once Arabic ي ك ى read as Persian ی ک,
// joiners and direction marks are dropped and Latin letters are lower-cased.
bool looks_like_preset(std::string_view name);

// The letters a rule set may give an extra value: letters outside the base alphabet whose reading no option
// already decides.
bool may_be_extra_letter(char32_t c);

// Why a character of the input adds nothing.
enum class IgnoredKind : std::uint8_t { digit, latin, mark, letter, other };

struct CountedLetter {
  char32_t written;     // as it stands in the input (ّ for a doubling)
  char32_t as;          // the base letter it counted as; 0 for a fixed extra value
  std::uint32_t value;  // under these rules
  bool changed;         // the default rules value it differently
};

struct IgnoredCharacter {
  char32_t character;
  IgnoredKind kind;
  std::uint32_t count;
};

// A text of every script could list thousands of distinct characters; past this the list is cut.
inline constexpr std::size_t RULE_COUNT_IGNORED_LIMIT = 200;

struct RuleCount {
  std::uint64_t total = 0;
  std::uint64_t letter_count = 0;
  std::vector<CountedLetter> letters;     // the first `letter_limit` only
  std::vector<IgnoredCharacter> ignored;  // distinct, first appearance first; spaces and joiners left out
  bool ignored_complete = true;
};

// Which letters a total takes: all, or only the dotted (منقوطه) or undotted (مهمله) ones, as the menkut and
// mühmel chronograms count. A letter left out still is a letter, of value 0.
enum class LetterSet : std::uint8_t { all, dotted, undotted };
inline constexpr std::array<std::string_view, 3> LETTER_SET_KEYS = {"all", "dotted", "undotted"};  // by value

// Whether a letter as written carries dots: letter_dots, and ي ة ۃ ڭ and the غ ژ that the reports' dots table
// leaves out.
bool is_dotted(char32_t letter);

// A rule set made ready for counting: every decision is a table lookup.
class CompiledRules {
 public:
  explicit CompiledRules(const RuleSet& rules, LetterSet letters = LetterSet::all);

  std::uint64_t total(std::u32string_view text) const;
  RuleCount count(std::u32string_view text, std::size_t letter_limit) const;
  const RuleSet& rules() const { return rules_; }
  LetterSet letters() const { return letters_; }
  // What a character of the Arabic block adds by itself, whatever stands before it: none for a character
  // that is no letter of these rules, or a shadda that doubles the letter before it.
  std::optional<std::uint32_t> fixed_value(char32_t c) const;

  // A total built a character at a time, for a reader that meets a text's letters as it scans bytes.
  class Tally {
   public:
    explicit Tally(const CompiledRules& rules) : rules_(&rules) {}
    void add(char32_t c) {
      // Words are letters of the Arabic block: one table read each, kept inline for long texts.
      if (c - 0x0600 < 0x100 && !(c == SHADDA && rules_->doubles_)) {
        if (const std::uint32_t value = rules_->arabic_values_[c - 0x0600]; value != NOT_COUNTED) {
          sum_ += value;
          last_ = value;
          return;
        }
      }
      const Step step = rules_->step(c, last_);
      sum_ += step.adds;
      last_ = step.last;
    }
    // A letter whose value the caller looked up once with `fixed_value`.
    void add_fixed(std::uint32_t value) {
      sum_ += value;
      last_ = value;
    }
    std::uint64_t sum() const { return sum_; }
    void clear() { sum_ = last_ = 0; }

   private:
    const CompiledRules* rules_;
    std::uint64_t sum_ = 0;
    std::uint32_t last_ = 0;  // what a shadda doubles
  };

 private:
  static constexpr char32_t SHADDA = 0x0651;
  // What a character adds to a total, and what a shadda after it doubles. Given the state rather than the
  // tally, so a tally never leaves its caller's registers.
  struct Step {
    std::uint32_t adds;
    std::uint32_t last;
  };
  Step step(char32_t c, std::uint32_t last) const;
  struct Reading {
    std::uint32_t value = 0;
    char32_t as = 0;
    bool counts = false;  // a letter of these rules, even when its value is 0
    bool changed = false;
  };
  Reading reading(char32_t c) const;

  RuleSet rules_;
  LetterSet letters_;
  std::array<Reading, 0x100> arabic_{};  // U+0600..U+06FF
  // The same block's values alone, NOT_COUNTED where a character is no letter: totals read only this.
  static constexpr std::uint32_t NOT_COUNTED = 0xFFFFFFFF;
  std::array<std::uint32_t, 0x100> arabic_values_{};
  std::map<char32_t, Reading> others_;
  bool doubles_ = false;
};

// The default set compiled once, for counts that name no rules.
const CompiledRules& default_compiled_rules();
// The totals of the dotted and of the undotted letters alone under these rules (menkut and mühmel).
struct DottedTotals {
  std::uint64_t dotted = 0;
  std::uint64_t undotted = 0;
};
DottedTotals dotted_totals(const CompiledRules& rules, std::u32string_view text);

// Each preset compiled once, for comparing a count under every tradition.
const CompiledRules& compiled_preset(const Preset& preset);

}  // namespace velmora
