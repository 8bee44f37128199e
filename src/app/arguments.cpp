// Decoding one declared argument from the JSON argument object, and the bridge's rejection texts.
#include "app/arguments.hpp"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/whole_number.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

std::string_view expected_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::text: return "a string";
    case ArgKind::u32: return "u32";
    case ArgKind::u64: return "u64";
    case ArgKind::boolean: return "a boolean";
    case ArgKind::optional_u32: return "u32 or null";
    case ArgKind::choice:
    case ArgKind::rules: return "a string";
    case ArgKind::whole: return "a number";
  }
  return "";
}

// The decoder's one-line description of what it found instead.
std::string found_description(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return fmt::format("boolean `{}`", value.get<bool>());
    case nlohmann::json::value_t::string: return fmt::format("string {}", value.dump());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return fmt::format("integer `{}`", value.dump());
    case nlohmann::json::value_t::number_float: return fmt::format("floating point `{}`", value.dump());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "unknown value";
  }
}

std::string mismatch(ArgKind kind, const nlohmann::json& value) {
  // An integer where an unsigned number is expected is the right type with a value out of range.
  const bool numeric_kind = kind == ArgKind::u32 || kind == ArgKind::u64 || kind == ArgKind::optional_u32;
  if (numeric_kind && value.is_number_integer()) {
    return fmt::format("invalid value: {}, expected {}", found_description(value), expected_name(kind));
  }
  return fmt::format("invalid type: {}, expected {}", found_description(value), expected_name(kind));
}

std::optional<std::uint64_t> as_unsigned(const nlohmann::json& value, std::uint64_t max) {
  // nlohmann keeps integers written without fraction or exponent as integers; 1.0 and 1e3 are floats.
  // A non-negative number built in code (json(92)) is stored signed; it is the same argument as parsed text.
  if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)) {
    return std::nullopt;
  }
  const auto number = value.get<std::uint64_t>();
  if (number > max) return std::nullopt;
  return number;
}

std::optional<ArgValue> decode_one(const ArgSpec& spec, nlohmann::json& value) {
  constexpr auto u32_max = std::numeric_limits<std::uint32_t>::max();
  switch (spec.kind) {
    case ArgKind::text:
    case ArgKind::choice:
    case ArgKind::rules:
      if (value.is_string()) return ArgValue{std::move(value.get_ref<std::string&>())};
      return std::nullopt;
    case ArgKind::whole: return std::nullopt;  // read by read_whole
    case ArgKind::u32:
      if (auto n = as_unsigned(value, u32_max)) return ArgValue{static_cast<std::uint32_t>(*n)};
      return std::nullopt;
    case ArgKind::u64:
      if (auto n = as_unsigned(value, std::numeric_limits<std::uint64_t>::max())) return ArgValue{*n};
      return std::nullopt;
    case ArgKind::boolean:
      if (value.is_boolean()) return ArgValue{value.get<bool>()};
      return std::nullopt;
    case ArgKind::optional_u32:
      if (value.is_null()) return ArgValue{std::optional<std::uint32_t>{}};
      if (auto n = as_unsigned(value, u32_max))
        return ArgValue{std::optional<std::uint32_t>{static_cast<std::uint32_t>(*n)}};
      return std::nullopt;
  }
  return std::nullopt;
}

Result<ArgValue> resolve_rules(const RulesResolver& resolver, std::string_view name) {
  if (!resolver) return failure(ErrorCode::internal, "rule sets cannot be resolved here");
  Result<ChosenRules> chosen = resolver(name);
  if (!chosen) return chosen.failure();
  return ArgValue{std::move(chosen).value()};
}

// A text of an enumerated argument becomes its enum value, its fallback, or the declared rejection.
Result<ArgValue> pick_choice(std::string_view command, const ArgSpec& spec, const std::string& text) {
  for (const Choice& choice : spec.choices) {
    if (choice.name == text) return ArgValue{choice.value};
  }
  if (spec.unknown.fallback) return ArgValue{*spec.unknown.fallback};
  if (!spec.unknown.error.empty()) {
    return failure(ErrorCode::bad_argument, fmt::format(fmt::runtime(spec.unknown.error), text));
  }
  std::string names;
  for (const Choice& choice : spec.choices) names += fmt::format("{}`{}`", names.empty() ? "" : ", ", choice.name);
  return failure(ErrorCode::bad_argument,
                 fmt::format("invalid args `{}` for command `{}`: unknown variant {}, expected one of {}", spec.key,
                             command, nlohmann::json(text).dump(), names));
}

std::string bound_text(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20)) return fmt::format("{} مگابایت", bytes >> 20);
  return fmt::format("{} کیلوبایت", bytes >> 10);
}

// A `whole` left out (or typed as nothing): its default, none when it may be absent, else refused: a key
// the call forgot is the caller's mistake, a field left empty the user's.
Result<ArgValue> absent_whole(const ArgSpec& spec, bool key_given) {
  if (spec.whole_default) return ArgValue{std::optional<std::int64_t>{spec.whole_default}};
  if (spec.may_be_absent) return ArgValue{std::optional<std::int64_t>{}};
  if (!key_given)
    return failure(ErrorCode::bad_argument, fmt::format("{} («{}») نیامده است.", spec.range.what, spec.key));
  return failure(ErrorCode::invalid_input, fmt::format("{} را وارد کن.", spec.range.what));
}

}  // namespace

Result<ArgValue> decode_arg(std::string_view command, const ArgSpec& spec, nlohmann::json& object,
                            const RulesResolver& rules) {
  const auto found = object.is_object() ? object.find(spec.key) : object.end();
  const bool absent = !object.is_object() || found == object.end() || (spec.kind == ArgKind::whole && found->is_null());
  const bool other_given = !spec.instead_of.empty() && object.is_object() && object.contains(spec.instead_of);
  if (absent && !spec.instead_of.empty()) {
    if (other_given) return ArgValue{std::string{}};
    return failure(ErrorCode::bad_argument,
                   fmt::format("command {} missing required key {} or {}", command, spec.key, spec.instead_of));
  }
  if (absent) {
    if (spec.kind == ArgKind::optional_u32) return ArgValue{std::optional<std::uint32_t>{}};
    if (spec.kind == ArgKind::whole) return absent_whole(spec, false);
    if (spec.kind == ArgKind::rules) return resolve_rules(rules, "");
    if (spec.when_absent) return ArgValue{*spec.when_absent};
    if (spec.may_be_absent) return ArgValue{std::string{}};
    return failure(ErrorCode::bad_argument, fmt::format("command {} missing required key {}", command, spec.key));
  }
  if (spec.kind == ArgKind::whole) {
    if (found->is_string() && trim_view(found->get_ref<const std::string&>()).empty()) return absent_whole(spec, true);
    Result<std::int64_t> number = read_whole(*found, spec.range);
    if (!number) return number.failure();
    return ArgValue{std::optional<std::int64_t>{number.value()}};
  }
  if ((spec.kind == ArgKind::text || spec.kind == ArgKind::rules) && found->is_string() &&
      found->get_ref<const std::string&>().size() > spec.max_bytes) {
    return failure(ErrorCode::too_large, fmt::format("متن «{}» بلندتر از {} است و پذیرفته نمی\u200cشود.", spec.key,
                                                     bound_text(spec.max_bytes)));
  }
  if (other_given)
    return failure(
        ErrorCode::bad_argument,
        fmt::format("«{}» و «{}» با هم نمی‌آیند؛ یکی را بده.", spec.key, spec.instead_of));
  std::optional<ArgValue> value = decode_one(spec, *found);
  if (!value) {
    return failure(ErrorCode::bad_argument, fmt::format("invalid args `{}` for command `{}`: {}", spec.key, command,
                                                        mismatch(spec.kind, *found)));
  }
  if (spec.kind == ArgKind::choice) return pick_choice(command, spec, std::get<std::string>(*value));
  if (spec.kind == ArgKind::rules) return resolve_rules(rules, std::get<std::string>(*value));
  return std::move(*value);
}

std::string not_found_error(std::string_view command) { return fmt::format("Command {} not found", command); }

std::string bytes_payload_error(std::string_view command, std::string_view first_key) {
  return fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload", command,
                     first_key);
}

}  // namespace velmora
