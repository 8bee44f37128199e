// The chronogram commands: their arguments (years and counts as numbers or digits, calendars, letters) and
// bodies.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/command_table.hpp"
#include "chronogram/calendars.hpp"
#include "chronogram/find.hpp"
#include "chronogram/year_range.hpp"
#include "dictionary/chronogram_compose.hpp"

namespace velmora {

// Each calendar by its key and by its short Persian name.
inline constexpr auto CALENDAR_CHOICES = [] {
  std::array<Choice, CALENDARS.size() * 2> choices{};
  for (std::size_t i = 0; i < CALENDARS.size(); ++i) {
    choices[i] = choice_of(CALENDARS[i].key, CALENDARS[i].kind);
    choices[CALENDARS.size() + i] = choice_of(CALENDARS[i].short_name, CALENDARS[i].kind);
  }
  return choices;
}();
// A poem or a whole book opened from a file.
inline constexpr std::size_t CHRONOGRAM_TEXT_BOUND = std::size_t{50} << 20;

// A text's name is a line.
inline constexpr std::size_t TEXT_NAME_BOUND = 1024;

inline constexpr WholeRange YEARS{CHRONOGRAM_MIN_YEAR, CHRONOGRAM_MAX_YEAR, "سال"};

struct ChronogramValueArgs {
  std::string input;
  ChosenRules rules;
  std::string add;
  std::string subtract;
  CalendarKind calendar;
};
inline constexpr auto CHRONOGRAM_VALUE =
    params(arg<&ChronogramValueArgs::input>("input"), rules<&ChronogramValueArgs::rules>("rules"),
           optional_arg<&ChronogramValueArgs::add>("add"), optional_arg<&ChronogramValueArgs::subtract>("subtract"),
           optional_choice<&ChronogramValueArgs::calendar>("calendar", CALENDAR_CHOICES, CalendarKind::hijri));
InvokeResult run_chronogram_value(const ChronogramValueArgs& args, const CommandCall&);

// Which letters a chronogram counts: all, or only the dotted or the undotted ones (menkut, mühmel).
inline constexpr auto LETTER_CHOICES = [] {
  std::array<Choice, LETTER_SET_KEYS.size()> choices{};
  for (std::size_t i = 0; i < choices.size(); ++i)
    choices[i] = Choice{LETTER_SET_KEYS[i], static_cast<std::uint8_t>(i)};
  return choices;
}();

struct ChronogramFindArgs {
  std::string text;
  std::string collection;  // a text of the library instead, by name
  std::optional<std::int64_t> year;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  CalendarKind calendar;
  ChosenRules rules;
  std::int64_t max_words;
  LetterSet letters;
};
inline constexpr auto CHRONOGRAM_FIND =
    params(either_arg<&ChronogramFindArgs::text>("text", "collection", CHRONOGRAM_TEXT_BOUND),
           either_arg<&ChronogramFindArgs::collection>("collection", "text", TEXT_NAME_BOUND),
           optional_whole<&ChronogramFindArgs::year>("year", YEARS),
           optional_whole<&ChronogramFindArgs::from>("from", {CHRONOGRAM_MIN_YEAR, CHRONOGRAM_MAX_YEAR, "آغاز بازه"}),
           optional_whole<&ChronogramFindArgs::to>("to", {CHRONOGRAM_MIN_YEAR, CHRONOGRAM_MAX_YEAR, "پایان بازه"}),
           optional_choice<&ChronogramFindArgs::calendar>("calendar", CALENDAR_CHOICES, CalendarKind::hijri),
           rules<&ChronogramFindArgs::rules>("rules"),
           whole<&ChronogramFindArgs::max_words>("maxWords", {1, CHRONOGRAM_MAX_WORDS, "بیشینه واژه\u200cهای پیاپی"},
                                                 CHRONOGRAM_DEFAULT_MAX_WORDS),
           optional_choice<&ChronogramFindArgs::letters>("letters", LETTER_CHOICES, LetterSet::all));
// With `collection`, a text of the library searched the same way, each hit with its verse's `ref` and `at`.
InvokeResult run_chronogram_find(const ChronogramFindArgs& args, const CommandCall& call);

// The common words alone unless the whole list is asked for.
enum class ComposeList : std::uint8_t { common, all };
inline constexpr std::array COMPOSE_LISTS{choice_of("common", ComposeList::common), choice_of("all", ComposeList::all)};

struct ChronogramComposeArgs {
  std::int64_t year;
  CalendarKind calendar;
  ChosenRules rules;
  std::int64_t words;
  std::string must_include;
  std::int64_t offset;
  std::int64_t limit;
  LetterSet letters;
  ComposeList list;
};
// A wanted phrase is a word or a few: a longer one is refused before it is read.
inline constexpr std::size_t MUST_INCLUDE_BOUND = 4 << 10;
inline constexpr auto CHRONOGRAM_COMPOSE = params(
    whole<&ChronogramComposeArgs::year>("year", YEARS),
    optional_choice<&ChronogramComposeArgs::calendar>("calendar", CALENDAR_CHOICES, CalendarKind::hijri),
    rules<&ChronogramComposeArgs::rules>("rules"),
    whole<&ChronogramComposeArgs::words>("words", {1, COMPOSE_MAX_WORDS, "شمار واژه\u200cها"}),
    optional_arg<&ChronogramComposeArgs::must_include>("mustInclude", MUST_INCLUDE_BOUND),
    whole<&ChronogramComposeArgs::offset>("offset", {0, std::numeric_limits<std::uint32_t>::max(), "آغاز صفحه"}, 0),
    whole<&ChronogramComposeArgs::limit>("limit", {1, COMPOSE_MAX_LIMIT, "اندازه صفحه"}, COMPOSE_DEFAULT_LIMIT),
    optional_choice<&ChronogramComposeArgs::letters>("letters", LETTER_CHOICES, LetterSet::all),
    optional_choice<&ChronogramComposeArgs::list>("list", COMPOSE_LISTS, ComposeList::common));
InvokeResult run_chronogram_compose(const ChronogramComposeArgs& args, const CommandCall& call);

}  // namespace velmora
