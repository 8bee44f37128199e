// Tests for counting under rule sets: hand-derived totals, the default's agreement with the normaliser, the
// explanation of what was counted, and stamps.
#include "abjad/rule_set.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/compatibility_letters.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Builds rule sets, compiles them with CompiledRules and compares what they count with totals
// worked out by hand. Text literals go through decode_utf8 first, because the counting works on
// code points and not on bytes. Variants start from the default set with one or two options
// changed, so a differing total points at that option. The remaining tests hold the default set
// against normalize_text plus word_total, look into the per-character account that count returns,
// and pin how a set is stamped.
std::uint64_t total_under(const RuleSet& rules, std::string_view text) {
  return CompiledRules(rules).total(decode_utf8(text));
}

// The preset is cleared and the name set before change runs, so the callback may still override
// either. Without the clearing, a modified set would still claim to be the preset it was copied
// from.
RuleSet with(std::function<void(RuleSet&)> change) {
  RuleSet rules = default_rules();
  rules.preset.clear();
  rules.name = "قواعد من";
  change(rules);
  return rules;
}

TEST(RuleSetTotal, WordsUnderEachSet) {
  const RuleSet urdu = *preset_rules("urdu");
  const RuleSet maghribi = *preset_rules("مغربی");
  const RuleSet ottoman = *preset_rules("عثمانی");
  const RuleSet ta_as_te = with([](RuleSet& r) { r.options.ta_marbuta = TaMarbuta::as_te; });
  const RuleSet dagger = with([](RuleSet& r) { r.options.dagger_alef = DaggerAlef::as_alef; });
  const RuleSet doubled = with([](RuleSet& r) { r.options.shadda = Shadda::twice; });
  const RuleSet two_alefs = with([](RuleSet& r) { r.options.alef_madda = AlefMadda::two_alefs; });
  const RuleSet no_hamza = with([](RuleSet& r) { r.options.lone_hamza = LoneHamza::zero; });
  const RuleSet seats = with([](RuleSet& r) { r.options.hamza_seats = HamzaSeats::as_hamza; });
  const RuleSet seats_no_hamza = with([](RuleSet& r) {
    r.options.hamza_seats = HamzaSeats::as_hamza;
    r.options.lone_hamza = LoneHamza::zero;
  });
  const RuleSet no_persian = with([](RuleSet& r) { r.options.persian_letters = PersianLetters::zero; });
  const RuleSet fixed_extra = with([](RuleSet& r) { r.extra[0x06BE] = {0, 7}; });
  const std::string basmala = "بِسْمِ اللَّهِ الرَّحْمٰنِ الرَّحِيمِ";

  struct Case {
    const RuleSet& rules;
    std::string text;
    std::uint64_t total;
  };
  const Case cases[] = {
      {default_rules(), "مدينة", 109},  // م40 د4 ي10 ن50 ة5
      {ta_as_te, "مدينة", 504},
      {ottoman, "مدينة", 504},
      {ottoman, "دڭز", 61},  // د4 ڭ=ن50 ز7
      {ottoman, "گچ", 23},
      {ottoman, basmala, 786},
      {default_rules(), "الرحمٰن", 329},
      {dagger, "الرحمٰن", 330},
      {default_rules(), basmala, 786},
      {dagger, basmala, 787},
      {doubled, basmala, 786 + 30 + 200 + 200},  // the shaddas on ل and on both ر
      {default_rules(), "ٹوپی", 18},
      {urdu, "ٹوپی", 418},
      {urdu, "بڑے", 212},  // ب2 ڑ=ر200 ے=ی10
      {urdu, "ھ ہ ۃ", 15},
      {urdu, "محمّد", 132},  // the Urdu set doubles
      {default_rules(), "محمّد", 92},
      {doubled, "مُحَمَّد", 132},  // a vowel between letter and shadda
      {doubled, "ّم", 40},      // nothing before the shadda to double
      {doubled, "م ّ", 40},     // a space breaks it off
      {default_rules(), "شمس", 400},
      {maghribi, "شمس", 1340},
      {maghribi, "صغیر", 60 + 900 + 10 + 200},
      {two_alefs, "آب", 4},
      {default_rules(), "جزء", 11},
      {no_hamza, "جزء", 10},
      {default_rules(), "مؤمن", 136},
      {seats, "مؤمن", 131},
      {seats_no_hamza, "مؤمن", 130},
      {no_persian, "گل", 30},
      {default_rules(), "گل", 50},
      {fixed_extra, "ھھ", 14},
  };
  for (const Case& c : cases) EXPECT_EQ(total_under(c.rules, c.text), c.total) << c.rules.stamp() << " " << c.text;
}

// The default set must read every character of the Arabic block exactly as the normaliser and the kabir
// table do; a presentation form or ligature counts as the letters it stands for, under every set.
TEST(RuleSetTotal, DefaultAgreesWithTheNormaliserAndPresentationFormsWithTheirLetters) {
  const CompiledRules rules(default_rules());
  for (const RuleSet& set : {default_rules(), *preset_rules("urdu"), *preset_rules("maghribi")}) {
    const CompiledRules compiled(set);
    std::size_t forms = 0;
    for (char32_t c = 0xFB50; c <= 0xFEFF; ++c) {
      const std::u32string_view letters = compatibility_letters(c);
      if (letters.empty()) continue;
      ++forms;
      EXPECT_EQ(compiled.total(std::u32string(1, c)), compiled.total(letters)) << std::hex << std::uint32_t(c);
      EXPECT_EQ(compiled.count(std::u32string(1, c), 10).total, compiled.total(letters))
          << std::hex << std::uint32_t(c);
    }
    EXPECT_GT(forms, 700u);
  }
  for (const auto& [text, total] :
       {std::pair{"ﺧﺎﮎ ﻣﺼﻠﯽ", 791}, std::pair{"بسم ﷲ الرحمن الرحيم", 786}, std::pair{"ﻻ", 31}})
    EXPECT_EQ(rules.total(decode_utf8(text)), static_cast<std::uint64_t>(total)) << text;
  EXPECT_EQ(rules.total(decode_utf8("ﷺ")), rules.total(decode_utf8("صلى الله عليه وسلم")));
  std::u32string every;
  for (char32_t c = 0x0600; c < 0x0700; ++c) every += c;
  every += U"\u0679\u06BEaZ5";
  for (char32_t c : every) {
    const std::u32string one(1, c);
    EXPECT_EQ(rules.total(one), word_total(normalize_text(one), AbjadSystem::kabir)) << std::hex << std::uint32_t(c);
  }
  const std::u32string mixed = U"بِسْمِ اللّٰهِ Velmora 12 ۱۲ آئینهٔ مسئؤل ة";
  EXPECT_EQ(rules.total(mixed), word_total(normalize_text(mixed), AbjadSystem::kabir));
}

TEST(RuleSetCount, ExplainsFoldedChangedAndIgnoredCharacters) {
  RuleSet rules = default_rules();
  rules.preset.clear();
  rules.options.ta_marbuta = TaMarbuta::as_te;
  const RuleCount count = CompiledRules(rules).count(decode_utf8("مدينة Ab 1۲ Ab ،"), 100);
  EXPECT_EQ(count.total, 504u);
  ASSERT_EQ(count.letters.size(), 5u);
  // The Arabic ي is folded to ی, yet that isn't flagged as changed; the flag marks ة below, whose
  // reading comes from the altered option.
  EXPECT_EQ(std::uint32_t(count.letters[2].written), U'ي');
  EXPECT_EQ(std::uint32_t(count.letters[2].as), U'ی');
  EXPECT_FALSE(count.letters[2].changed);
  EXPECT_EQ(std::uint32_t(count.letters[4].as), U'ت');
  EXPECT_EQ(count.letters[4].value, 400u);
  EXPECT_TRUE(count.letters[4].changed);

  // The five are A, b, 1, ۲ and ، in order of first appearance. A repeated character raises its
  // count instead of adding an entry, and spaces aren't listed.
  ASSERT_EQ(count.ignored.size(), 5u);
  EXPECT_EQ(std::uint32_t(count.ignored[0].character), U'A');
  EXPECT_EQ(count.ignored[0].kind, IgnoredKind::latin);
  EXPECT_EQ(count.ignored[0].count, 2u);
  EXPECT_EQ(count.ignored[3].kind, IgnoredKind::digit);
  EXPECT_EQ(count.ignored[4].kind, IgnoredKind::other);
  EXPECT_TRUE(count.ignored_complete);
}

// What each kind of character that counts nothing is called, Latin letters with diacritics among the Latin.
TEST(RuleSetCount, NamesTheKindOfWhatCountedNothing) {
  struct Case {
    char32_t character;
    IgnoredKind kind;
  };
  const Case cases[] = {{U'é', IgnoredKind::latin},  {U'ß', IgnoredKind::latin},  {U'ş', IgnoredKind::latin},
                        {U'ğ', IgnoredKind::latin},  {U'ṭ', IgnoredKind::latin},  {U'Z', IgnoredKind::latin},
                        {U'×', IgnoredKind::other},  {U'÷', IgnoredKind::other},  {U'۷', IgnoredKind::digit},
                        {U'٣', IgnoredKind::digit},  {0x064E, IgnoredKind::mark}, {U'ہ', IgnoredKind::letter},
                        {U'Ж', IgnoredKind::letter}, {U'!', IgnoredKind::other}};
  for (const Case& c : cases) {
    const RuleCount count = default_compiled_rules().count(std::u32string(1, c.character), 1);
    ASSERT_EQ(count.ignored.size(), 1u) << std::hex << std::uint32_t(c.character);
    EXPECT_EQ(count.ignored[0].kind, c.kind) << std::hex << std::uint32_t(c.character);
  }
}

// A letter an option makes worth nothing is still a letter of the account, and the joiners of Persian
// words are no character that counted nothing.
TEST(RuleSetCount, LettersWorthNothingAreLettersAndJoinersAreNotListed) {
  struct Case {
    RuleSet rules;
    const char* text;
  };
  const Case cases[] = {
      {with([](RuleSet& r) { r.options.lone_hamza = LoneHamza::zero; }), "ء"},
      {with([](RuleSet& r) { r.options.persian_letters = PersianLetters::zero; }), "پ"},
  };
  for (const Case& c : cases) {
    const RuleCount count = CompiledRules(c.rules).count(decode_utf8(c.text), 10);
    EXPECT_EQ(count.total, 0u) << c.text;
    ASSERT_EQ(count.letters.size(), 1u) << c.text;
    EXPECT_EQ(count.letters[0].value, 0u) << c.text;
    EXPECT_TRUE(count.letters[0].changed) << c.text;
    EXPECT_TRUE(count.ignored.empty()) << c.text;
  }
  const RuleCount joined = CompiledRules(default_rules()).count(decode_utf8("می\u200cخواهم \u200dنامه\u00a0"), 10);
  EXPECT_EQ(joined.letter_count, 11u);
  EXPECT_TRUE(joined.ignored.empty()) << std::hex << std::uint32_t(joined.ignored.front().character);
}

TEST(RuleSetCount, ListsAreBoundedButTheTotalIsNot) {
  std::u32string text;
  for (int i = 0; i < 5000; ++i) text += U'ب';
  // These 500 distinct characters overflow the ignored list, while 5000 × 2 = 10000 must survive a
  // letter list cut at 10.
  for (char32_t c = 0x4E00; c < 0x4E00 + 500; ++c) text += c;
  const RuleCount count = CompiledRules(default_rules()).count(text, 10);
  EXPECT_EQ(count.total, 10000u);
  EXPECT_EQ(count.letter_count, 5000u);
  EXPECT_EQ(count.letters.size(), 10u);
  EXPECT_EQ(count.ignored.size(), RULE_COUNT_IGNORED_LIMIT);
  EXPECT_FALSE(count.ignored_complete);
}

TEST(RuleSetStamp, PresetsByNameAndUserSetsByContent) {
  EXPECT_EQ(default_rules().stamp(), "ایرانی");
  EXPECT_FALSE(preset_rules("اردو (پیش‌فرض)").has_value());
  EXPECT_EQ(preset_rules("ایرانی (پیش‌فرض)")->stamp(), "ایرانی");
  const RuleSet mine = with([](RuleSet& r) { r.options.dagger_alef = DaggerAlef::as_alef; });
  const RuleSet other = with([](RuleSet& r) { r.options.shadda = Shadda::twice; });
  EXPECT_EQ(mine.stamp().rfind("قواعد من·", 0), 0u);
  EXPECT_EQ(mine.stamp().size(), std::string("قواعد من·").size() + 8);
  EXPECT_NE(mine.stamp(), other.stamp());
  EXPECT_EQ(mine.stamp(), with([](RuleSet& r) { r.options.dagger_alef = DaggerAlef::as_alef; }).stamp());
  // A stamp noted beside a result, or typed to name a saved set, stays the same from one version to the next.
  EXPECT_EQ(mine.stamp(), "قواعد من·e8247888");
}

// Every part of the content reaches the stamp and the content: each option's other choice, each letter's
// value, each extra letter and what it counts as.
TEST(RuleSetStamp, EveryOptionValueAndExtraChangesIt) {
  const RuleSet base = with([](RuleSet&) {});
  std::vector<RuleSet> changed;
  for (const RuleOption& option : RULE_OPTIONS) changed.push_back(with([&](RuleSet& r) { option.set(r.options, 1); }));
  for (std::size_t p = 0; p < ABJAD_ORDER.size(); ++p)
    changed.push_back(with([&](RuleSet& r) { r.base_values[p] += 1; }));
  changed.push_back(with([](RuleSet& r) { r.extra[0x0679] = {U'ت', 0}; }));
  changed.push_back(with([](RuleSet& r) { r.extra[0x0679] = {U'د', 0}; }));
  changed.push_back(with([](RuleSet& r) { r.extra[0x0679] = {0, 400}; }));
  changed.push_back(with([](RuleSet& r) { r.extra[0x0688] = {U'ت', 0}; }));
  // Values whose digits run together the same way: 12 and 3, 1 and 23.
  changed.push_back(with([](RuleSet& r) { r.base_values[0] = 12, r.base_values[1] = 3; }));
  changed.push_back(with([](RuleSet& r) { r.base_values[0] = 1, r.base_values[1] = 23; }));
  for (std::size_t i = 0; i < changed.size(); ++i) {
    EXPECT_NE(changed[i].stamp(), base.stamp()) << i;
    EXPECT_FALSE(changed[i].same_rules(base)) << i;
    for (std::size_t j = i + 1; j < changed.size(); ++j) EXPECT_NE(changed[i].content(), changed[j].content());
  }
  // The name is no part of the content: the same rules under another name count alike.
  RuleSet renamed = base;
  renamed.name = "دیگر";
  EXPECT_TRUE(renamed.same_rules(base));
  EXPECT_NE(renamed.stamp(), base.stamp());
}

// Each option against the others where they meet, and each option's own two readings.
TEST(RuleSetTotal, OptionsWhereTheyMeet) {
  auto rules_with = [](std::initializer_list<std::pair<std::string_view, std::uint8_t>> choices) {
    return with([&](RuleSet& r) {
      for (const auto& [key, choice] : choices)
        for (const RuleOption& option : RULE_OPTIONS)
          if (option.key == key) option.set(r.options, choice);
    });
  };
  struct Case {
    RuleSet rules;
    const char* text;
    std::uint64_t total;
  };
  const Case cases[] = {
      {rules_with({}), "ة", 5},
      {rules_with({{"taMarbuta", 1}}), "ة", 400},
      {rules_with({}), "ء", 1},
      {rules_with({{"loneHamza", 1}}), "ء", 0},
      {rules_with({}), "آ", 1},
      {rules_with({{"alefMadda", 1}}), "آ", 2},
      {rules_with({}), "ئ", 10},
      {rules_with({}), "ؤ", 6},
      {rules_with({{"hamzaSeats", 1}}), "ئ", 1},
      {rules_with({{"hamzaSeats", 1}}), "ؤ", 1},
      // The seat read as its hamza follows what a lone hamza counts.
      {rules_with({{"hamzaSeats", 1}, {"loneHamza", 1}}), "ئ", 0},
      {rules_with({{"hamzaSeats", 1}, {"loneHamza", 1}}), "ؤ", 0},
      {rules_with({{"loneHamza", 1}}), "ئ", 10},
      {rules_with({}), "بّ", 2},
      {rules_with({{"shadda", 1}}), "بّ", 4},
      {rules_with({}), "لٰ", 30},
      {rules_with({{"daggerAlef", 1}}), "لٰ", 31},
      {rules_with({}), "پ", 2},
      {rules_with({{"persianLetters", 1}}), "پ", 0},
      // A shadda doubles the letter it stands on, whichever of it and a dagger alif was typed first: the two
      // orders are one text (canonically equivalent).
      {rules_with({{"shadda", 1}, {"daggerAlef", 1}}), "لّٰ", 61},
      {rules_with({{"shadda", 1}, {"daggerAlef", 1}}), "لٰ\u0651", 61},
      {rules_with({{"shadda", 1}}), "لٰ\u0651", 60},
      // With no letter before it, a dagger alif gives the shadda nothing to double.
      {rules_with({{"shadda", 1}, {"daggerAlef", 1}}), "ٰ\u0651ب", 3},
      {rules_with({{"shadda", 1}, {"persianLetters", 1}}), "پّ", 0},
      {rules_with({{"shadda", 1}, {"alefMadda", 1}}), "آّ", 4},
      {rules_with({{"shadda", 1}, {"taMarbuta", 1}}), "ةّ", 800},
      // After a ligature a shadda doubles its last letter (لا: the alef).
      {rules_with({{"shadda", 1}}), "ﻻّ", 32},
      {rules_with({{"shadda", 1}}), "ﻻّب", 34},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(total_under(c.rules, c.text), c.total) << c.text << " " << c.rules.content();
    const RuleCount count = CompiledRules(c.rules).count(decode_utf8(c.text), 10);
    EXPECT_EQ(count.total, c.total) << "count: " << c.text << " " << c.rules.content();
  }
}

// A presentation form is its letters in the account too: each letter written as the form, and the form never
// listed among what counted nothing, though its letters may hold spaces.
TEST(RuleSetCount, APresentationFormIsListedAsItsLetters) {
  const CompiledRules rules(default_rules());
  const std::u32string letters = decode_utf8("صلى الله عليه وسلم");
  const RuleCount count = rules.count(U"\uFDFA", 100);
  EXPECT_EQ(count.total, rules.total(letters));
  EXPECT_EQ(count.letter_count, 15u);
  for (const CountedLetter& letter : count.letters) EXPECT_EQ(std::uint32_t(letter.written), 0xFDFAu);
  EXPECT_TRUE(count.ignored.empty()) << std::hex << std::uint32_t(count.ignored.front().character);
}

// Totals read a character at a time and the account agree, and a text counts as it does with its
// presentation forms written out, over generated texts of letters, forms, marks and the rest, under sets
// that double, count the dagger alif and give letters other values.
TEST(RuleSetTotal, TotalsAgreeWithTheAccountAndWithTheFormsWrittenOut) {
  const std::u32string pool =
      U"ابجدهوزحطیکلمنسعفصقرشتثخذضظغ"
      U"ءآأؤئةىيكپچژگٹھ"
      U"\u0651\u0670\u064E\u0650\u0652\u0640"
      U"\uFEFB\uFEFC\uFDF2\uFDFA\uFC5E\uFE8E\uFB50\uFEDF\uFE91"
      U" \u200C5a،";
  std::vector<RuleSet> sets;
  for (const Preset& preset : PRESETS) sets.push_back(rules_of(preset));
  sets.push_back(with([](RuleSet& r) {
    r.options.shadda = Shadda::twice;
    r.options.dagger_alef = DaggerAlef::as_alef;
    r.options.alef_madda = AlefMadda::two_alefs;
    r.base_values[0] = 7;
  }));
  std::mt19937 random(20270103);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), length(1, 12);
  for (const RuleSet& set : sets) {
    const CompiledRules compiled(set);
    for (int round = 0; round < 2000; ++round) {
      std::u32string text;
      std::string shown;  // the code points, as the marks and joiners do not show
      for (std::size_t n = length(random); n > 0; --n) {
        text += pool[pick(random)];
        shown += fmt::format(" {:04X}", std::uint32_t(text.back()));
      }
      const std::uint64_t total = compiled.total(text);
      EXPECT_EQ(compiled.count(text, 0).total, total) << shown << " " << set.name;
      EXPECT_EQ(compiled.total(decode_utf8(with_compatibility_letters(to_utf8(text)))), total)
          << shown << " " << set.name;
    }
  }
}

}  // namespace
}  // namespace velmora
