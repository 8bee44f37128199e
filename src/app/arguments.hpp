// Decoding a command's JSON argument object into typed values, with the bridge's rejection texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace velmora {

enum class ArgKind : std::uint8_t { text, u32, u64, boolean, optional_u32 };

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
};

using ArgValue = std::variant<std::string, std::uint32_t, std::uint64_t, bool, std::optional<std::uint32_t>>;

// The decoded values, in the order of the command's keys.
class Args {
 public:
  explicit Args(std::vector<ArgValue> values) : values_(std::move(values)) {}
  const std::string& text(std::size_t i) const { return std::get<std::string>(values_.at(i)); }
  std::uint32_t u32(std::size_t i) const { return std::get<std::uint32_t>(values_.at(i)); }
  std::uint64_t u64(std::size_t i) const { return std::get<std::uint64_t>(values_.at(i)); }
  bool boolean(std::size_t i) const { return std::get<bool>(values_.at(i)); }
  std::optional<std::uint32_t> optional_u32(std::size_t i) const {
    return std::get<std::optional<std::uint32_t>>(values_.at(i));
  }

 private:
  std::vector<ArgValue> values_;
};

struct DecodedArgs {
  std::optional<Args> args;
  std::string error;  // the rejection text when args is empty
};

// Keys are checked in the given order; the first failure decides. Unlisted keys are ignored.
DecodedArgs decode_args(std::string_view command, std::span<const ArgSpec> keys, const nlohmann::json& object);

std::string not_found_error(std::string_view command);
std::string bytes_payload_error(std::string_view command, std::string_view first_key);

}  // namespace velmora
