// A command's arguments: each row declares its keys once, beside the struct its body receives, and the
// JSON argument object is decoded into that struct at the boundary, with the bridge's rejection texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/rule_book.hpp"
#include "app/whole_number.hpp"
#include "support/result.hpp"

namespace velmora {

// The bridge's own kinds (text … choice) keep its texts exactly. `whole` and `rules` are ours: a whole number
// given as a JSON number or as digits (ASCII, Persian or Arabic-Indic), checked against its range with a
// Persian message; a rule set named by a preset's key, title or stamp or a saved set's name or stamp.
enum class ArgKind : std::uint8_t { text, u32, u64, boolean, optional_u32, choice, whole, rules };

// One accepted spelling of an enumerated argument and the enum value it selects.
struct Choice {
  std::string_view name;
  std::uint8_t value;
};

// What a value outside the declared choices means.
struct UnknownChoice {
  std::optional<std::uint8_t> fallback;  // taken as this value instead
  std::string_view error;                // else rejected with this text ({} is the value); empty: invalid args
};

// A text argument is bounded, in every edition alike: a long enough paste would cost gigabytes in the reports.
inline constexpr std::size_t DEFAULT_TEXT_BOUND = std::size_t{1} << 20;

// One argument as its row declares it: the contract the page, the help and the manual are written from.
struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  std::span<const Choice> choices = {};
  UnknownChoice unknown = {};
  std::size_t max_bytes = DEFAULT_TEXT_BOUND;
  std::optional<std::uint8_t> when_absent = {};    // a choice that may be left out takes this value
  bool may_be_absent = false;                      // a text that may be left out reads as empty
  WholeRange range = {};                           // for a `whole`
  std::optional<std::int64_t> whole_default = {};  // a `whole` left out takes this value
  std::string_view instead_of = {};                // a text given in place of this key's: exactly one of the two
};

using ArgValue = std::variant<std::string, std::uint32_t, std::uint64_t, bool, std::optional<std::uint32_t>,
                              std::uint8_t, std::optional<std::int64_t>, ChosenRules>;

// How a `rules` argument's name becomes a compiled set: the application's rule book over its data folder.
using RulesResolver = std::function<Result<ChosenRules>(std::string_view name)>;

// Decodes one declared argument of `object`; the first failing key of a row decides its rejection.
// A text is moved out of `object`, not copied. A text over its bound is refused here, for every edition.
Result<ArgValue> decode_arg(std::string_view command, const ArgSpec& spec, nlohmann::json& object,
                            const RulesResolver& rules = {});

std::string not_found_error(std::string_view command);
std::string bytes_payload_error(std::string_view command, std::string_view first_key);

// ── typed declarations ──
// A row's parameter: where in the argument struct the decoded value goes.
template <class Args>
struct Param {
  ArgSpec spec;
  void (*store)(Args&, ArgValue&&);
};

namespace arg_detail {
template <class>
struct MemberOf;
template <class Owner, class T>
struct MemberOf<T Owner::*> {
  using owner = Owner;
  using type = T;
};

template <class T>
constexpr ArgKind kind_of() {
  if constexpr (std::is_same_v<T, std::string>)
    return ArgKind::text;
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return ArgKind::u32;
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return ArgKind::u64;
  else if constexpr (std::is_same_v<T, bool>)
    return ArgKind::boolean;
  else if constexpr (std::is_same_v<T, std::optional<std::uint32_t>>)
    return ArgKind::optional_u32;
  else if constexpr (std::is_same_v<T, ChosenRules>)
    return ArgKind::rules;
  else
    static_assert(std::is_enum_v<T>, "an argument is a text, a number, a boolean or an enum of choices");
  return ArgKind::choice;
}

template <auto Member>
void store(typename MemberOf<decltype(Member)>::owner& args, ArgValue&& value) {
  using T = typename MemberOf<decltype(Member)>::type;
  if constexpr (std::is_enum_v<T>) {
    args.*Member = static_cast<T>(std::get<std::uint8_t>(value));
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    args.*Member = *std::get<std::optional<std::int64_t>>(value);  // a required or defaulted whole
  } else {
    args.*Member = std::get<T>(std::move(value));
  }
}
}  // namespace arg_detail

// `arg<&SearchArgs::target>("target")`: the member's type gives the kind.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> arg(
    std::string_view key, std::size_t max_bytes = DEFAULT_TEXT_BOUND) {
  using T = typename arg_detail::MemberOf<decltype(Member)>::type;
  static_assert(!std::is_enum_v<T>, "an enum argument is declared with choice<>()");
  return {ArgSpec{key, arg_detail::kind_of<T>(), {}, {}, max_bytes}, &arg_detail::store<Member>};
}

// `optional_arg<&Args::rules>("rules")`: a text a caller may leave out; absent reads as empty.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> optional_arg(
    std::string_view key, std::size_t max_bytes = DEFAULT_TEXT_BOUND) {
  static_assert(std::is_same_v<typename arg_detail::MemberOf<decltype(Member)>::type, std::string>);
  Param<typename arg_detail::MemberOf<decltype(Member)>::owner> param = arg<Member>(key, max_bytes);
  param.spec.may_be_absent = true;
  return param;
}

// `either_arg<&FindArgs::text>("text", "collection")`: a text given instead of another key's, which reads as
// empty when the other is given; the call gives exactly one of the two.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> either_arg(
    std::string_view key, std::string_view instead_of, std::size_t max_bytes = DEFAULT_TEXT_BOUND) {
  static_assert(std::is_same_v<typename arg_detail::MemberOf<decltype(Member)>::type, std::string>);
  Param<typename arg_detail::MemberOf<decltype(Member)>::owner> param = arg<Member>(key, max_bytes);
  param.spec.instead_of = instead_of;
  return param;
}

// `whole<&FindArgs::max_words>("maxWords", {1, 12, "…"}, 5)`: a whole number of our own commands, required
// when no default is given. Its member is an int64 (or an optional int64 for `optional_whole`).
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> whole(
    std::string_view key, WholeRange range, std::optional<std::int64_t> absent = std::nullopt) {
  static_assert(std::is_same_v<typename arg_detail::MemberOf<decltype(Member)>::type, std::int64_t>);
  ArgSpec spec{key, ArgKind::whole};
  spec.range = range;
  spec.whole_default = absent;
  return {spec, &arg_detail::store<Member>};
}

// `optional_whole<&FindArgs::year>("year", YEARS)`: left out (or given as an empty text) reads as none.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> optional_whole(std::string_view key,
                                                                                       WholeRange range) {
  static_assert(std::is_same_v<typename arg_detail::MemberOf<decltype(Member)>::type, std::optional<std::int64_t>>);
  ArgSpec spec{key, ArgKind::whole};
  spec.range = range;
  spec.may_be_absent = true;
  return {spec, &arg_detail::store<Member>};
}

// `rules<&Args::rules>("rules")`: the counting rules the call names; left out, the default.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> rules(std::string_view key) {
  static_assert(std::is_same_v<typename arg_detail::MemberOf<decltype(Member)>::type, ChosenRules>);
  ArgSpec spec{key, ArgKind::rules};
  spec.may_be_absent = true;
  return {spec, &arg_detail::store<Member>};
}

// `choice<&SearchArgs::system>("system", SYSTEM_CHOICES, {AbjadSystem::kabir})`: an enum argument.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> choice(std::string_view key,
                                                                               std::span<const Choice> choices,
                                                                               UnknownChoice unknown = {}) {
  using T = typename arg_detail::MemberOf<decltype(Member)>::type;
  static_assert(std::is_enum_v<T>);
  return {ArgSpec{key, ArgKind::choice, choices, unknown}, &arg_detail::store<Member>};
}

// `optional_choice<&SearchArgs::order>("order", ORDERS, WordOrder::list)`: an enum argument a caller may
// leave out; outside its choices it is rejected.
template <auto Member>
constexpr Param<typename arg_detail::MemberOf<decltype(Member)>::owner> optional_choice(
    std::string_view key, std::span<const Choice> choices,
    typename arg_detail::MemberOf<decltype(Member)>::type absent) {
  Param<typename arg_detail::MemberOf<decltype(Member)>::owner> param = choice<Member>(key, choices);
  param.spec.when_absent = static_cast<std::uint8_t>(absent);
  return param;
}

template <class E>
constexpr Choice choice_of(std::string_view name, E value) {
  return Choice{name, static_cast<std::uint8_t>(value)};
}
template <class E>
constexpr UnknownChoice falls_back_to(E value) {
  return UnknownChoice{static_cast<std::uint8_t>(value), {}};
}
constexpr UnknownChoice rejected_with(std::string_view error) { return UnknownChoice{std::nullopt, error}; }

// A row's parameters in their declared order, and the same declarations as plain specs for the
// contract, the help and the bounds.
template <class Args, std::size_t N>
struct ParamList {
  std::array<Param<Args>, N> params;
  std::array<ArgSpec, N> specs;

  // The first failing key decides; unlisted keys are ignored. Texts move out of `object`.
  Result<Args> decode(std::string_view command, nlohmann::json& object, const RulesResolver& rules = {}) const {
    Args args{};
    for (const Param<Args>& param : params) {
      Result<ArgValue> value = decode_arg(command, param.spec, object, rules);
      if (!value) return value.failure();
      param.store(args, std::move(value).value());
    }
    return args;
  }
  Result<Args> decode(std::string_view command, nlohmann::json&& object) const { return decode(command, object); }
};

template <class Args, class... More>
constexpr ParamList<Args, 1 + sizeof...(More)> params(Param<Args> first, More... more) {
  ParamList<Args, 1 + sizeof...(More)> list{{first, more...}, {}};
  for (std::size_t i = 0; i < list.params.size(); ++i) list.specs[i] = list.params[i].spec;
  return list;
}

struct NoArgs {};
inline constexpr ParamList<NoArgs, 0> NO_PARAMS{};

}  // namespace velmora
