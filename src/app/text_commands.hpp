// The commands of the library of texts: adding, listing and deleting texts, their search by value and a
// verse's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/chronogram_commands.hpp"
#include "app/command_table.hpp"
#include "files/text_store.hpp"
#include "texts/value_search.hpp"

namespace velmora {

// A reference is a few digits.
inline constexpr std::size_t REFERENCE_BOUND = 64;
inline constexpr std::int64_t TEXT_SEARCH_MAX_LIMIT = 500;
inline constexpr std::int64_t TEXT_SEARCH_DEFAULT_LIMIT = 50;

inline constexpr auto SEARCH_UNIT_CHOICES = [] {
  std::array<Choice, SEARCH_UNIT_KEYS.size()> choices{};
  for (std::size_t i = 0; i < choices.size(); ++i)
    choices[i] = Choice{SEARCH_UNIT_KEYS[i], static_cast<std::uint8_t>(i)};
  return choices;
}();

// [{name, kind, units, size, shipped, source, licence}, ... {damaged, file, problem}]: the texts by name
// (`units` its verses, lines or couplets; `size` its bytes; `source` and `licence` null for a text the user
// added), then the damaged files.
InvokeResult run_texts_list(const NoArgs&, const CommandCall& call);

struct TextAddArgs {
  std::string name;
  std::string content;
};
inline constexpr auto TEXT_ADD =
    params(arg<&TextAddArgs::name>("name", TEXT_NAME_BOUND), arg<&TextAddArgs::content>("content", TEXT_BOUND));
// Answers the new text's entry of texts_list.
InvokeResult run_text_add(const TextAddArgs& args, const CommandCall& call);

struct TextNameArgs {
  std::string name;
};
inline constexpr auto TEXT_NAME = params(arg<&TextNameArgs::name>("name", TEXT_NAME_BOUND));
// Answers the name deleted.
InvokeResult run_text_delete(const TextNameArgs& args, const CommandCall& call);

struct TextSearchArgs {
  std::string collection;
  std::optional<std::int64_t> value;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  ChosenRules rules;
  SearchUnit unit;
  std::int64_t max_words;
  LetterSet letters;
  std::int64_t offset;
  std::int64_t limit;
};
inline constexpr auto SEARCHABLE = static_cast<std::int64_t>(TEXT_SEARCH_MAX_VALUE);
inline constexpr WholeRange SEARCHED_VALUES{1, SEARCHABLE, "مقدار"};
inline constexpr auto TEXT_SEARCH = params(
    arg<&TextSearchArgs::collection>("collection", TEXT_NAME_BOUND),
    optional_whole<&TextSearchArgs::value>("value", SEARCHED_VALUES),
    optional_whole<&TextSearchArgs::from>("from", {1, SEARCHABLE, "آغاز بازه"}),
    optional_whole<&TextSearchArgs::to>("to", {1, SEARCHABLE, "پایان بازه"}), rules<&TextSearchArgs::rules>("rules"),
    optional_choice<&TextSearchArgs::unit>("unit", SEARCH_UNIT_CHOICES, SearchUnit::run),
    whole<&TextSearchArgs::max_words>("maxWords", {1, TEXT_SEARCH_MAX_WORDS, "بیشینه واژه\u200cهای پیاپی"},
                                      TEXT_SEARCH_DEFAULT_MAX_WORDS),
    optional_choice<&TextSearchArgs::letters>("letters", LETTER_CHOICES, LetterSet::all),
    whole<&TextSearchArgs::offset>("offset", {0, std::numeric_limits<std::uint32_t>::max(), "آغاز صفحه"}, 0),
    whole<&TextSearchArgs::limit>("limit", {1, TEXT_SEARCH_MAX_LIMIT, "اندازه صفحه"}, TEXT_SEARCH_DEFAULT_LIMIT));
// {collection, kind, stamp, letters, unit, maxWords, from, to, total, offset, hits: [hit_json ...]}.
InvokeResult run_text_search(const TextSearchArgs& args, const CommandCall& call);

struct TextValueArgs {
  std::string collection;
  std::string ref;
  ChosenRules rules;
  LetterSet letters;
};
inline constexpr auto TEXT_VALUE =
    params(arg<&TextValueArgs::collection>("collection", TEXT_NAME_BOUND),
           arg<&TextValueArgs::ref>("ref", REFERENCE_BOUND), rules<&TextValueArgs::rules>("rules"),
           optional_choice<&TextValueArgs::letters>("letters", LETTER_CHOICES, LetterSet::all));
// {collection, ref, at, text, value, stamp, letters, breakdown}: the verse as written, its value, and
// letter_breakdown's account of it under the same rules.
InvokeResult run_text_value(const TextValueArgs& args, const CommandCall& call);

}  // namespace velmora
