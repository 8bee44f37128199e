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

#include "support/result.hpp"

namespace velmora {

enum class ArgKind : std::uint8_t { text, u32, u64, boolean, optional_u32 };

// One argument a command takes: its JSON key and the kind of value it must hold.
struct ArgKey {
  std::string_view key;
  ArgKind kind;
};

using ArgValue = std::variant<std::string, std::uint32_t, std::uint64_t, bool, std::optional<std::uint32_t>>;

// The decoded values, read by the key they were declared with. Reading a key the row did not declare, or
// as another kind, is a programming error: it throws std::logic_error, which the command boundary turns
// into an internal-error rejection instead of feeding a body the wrong value.
class Args {
 public:
  struct Entry {
    ArgKey key;
    ArgValue value;
  };
  explicit Args(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  const std::string& text(std::string_view key) const { return get<std::string>(key, ArgKind::text); }
  std::uint32_t u32(std::string_view key) const { return get<std::uint32_t>(key, ArgKind::u32); }
  std::uint64_t u64(std::string_view key) const { return get<std::uint64_t>(key, ArgKind::u64); }
  bool boolean(std::string_view key) const { return get<bool>(key, ArgKind::boolean); }
  std::optional<std::uint32_t> optional_u32(std::string_view key) const {
    return get<std::optional<std::uint32_t>>(key, ArgKind::optional_u32);
  }

 private:
  const ArgValue& find(std::string_view key, ArgKind kind) const;
  template <class T>
  const T& get(std::string_view key, ArgKind kind) const {
    return std::get<T>(find(key, kind));
  }
  std::vector<Entry> entries_;
};

// Keys are checked in the given order; the first failure decides. Unlisted keys are ignored.
Result<Args> decode_args(std::string_view command, std::span<const ArgKey> keys, const nlohmann::json& object);

std::string not_found_error(std::string_view command);
std::string bytes_payload_error(std::string_view command, std::string_view first_key);

}  // namespace velmora
