// A command's arguments: each row declares its keys once, beside the struct its body receives, and the
// JSON argument object is decoded into that struct at the boundary, with the bridge's rejection texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "support/result.hpp"

namespace velmora {

enum class ArgKind : std::uint8_t { text, u32, u64, boolean, optional_u32, choice };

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

// A text argument from a page is bounded: a long enough paste would cost gigabytes in the reports.
// The command line has no such bound.
inline constexpr std::size_t DEFAULT_TEXT_BOUND = std::size_t{1} << 20;

// One argument as its row declares it: the contract the page, the help and the manual are written from.
struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  std::span<const Choice> choices = {};
  UnknownChoice unknown = {};
  std::size_t max_bytes = DEFAULT_TEXT_BOUND;
  std::optional<std::uint8_t> when_absent = {};  // a choice that may be left out takes this value
  bool may_be_absent = false;                    // a text that may be left out reads as empty
};

using ArgValue =
    std::variant<std::string, std::uint32_t, std::uint64_t, bool, std::optional<std::uint32_t>, std::uint8_t>;

// Decodes one declared argument of `object`; the first failing key of a row decides its rejection.
// A text is moved out of `object`, not copied.
Result<ArgValue> decode_arg(std::string_view command, const ArgSpec& spec, nlohmann::json& object);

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
  else
    static_assert(std::is_enum_v<T>, "an argument is a text, a number, a boolean or an enum of choices");
  return ArgKind::choice;
}

template <auto Member>
void store(typename MemberOf<decltype(Member)>::owner& args, ArgValue&& value) {
  using T = typename MemberOf<decltype(Member)>::type;
  if constexpr (std::is_enum_v<T>) {
    args.*Member = static_cast<T>(std::get<std::uint8_t>(value));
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
  Result<Args> decode(std::string_view command, nlohmann::json& object) const {
    Args args{};
    for (const Param<Args>& param : params) {
      Result<ArgValue> value = decode_arg(command, param.spec, object);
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
