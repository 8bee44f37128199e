// Traditional classes of the base letters (temperament, planet, dots, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Each returns the class label as UTF-8, or none when the letter has no class.
// No folding: آ and پ چ ژ گ have no class except their dots.
std::optional<std::string_view> temperament(char32_t letter);
std::optional<std::string_view> planet(char32_t letter);
std::optional<std::string_view> luminosity(char32_t letter);
std::optional<std::string_view> taj_class(char32_t letter);
std::optional<std::string_view> fortune(char32_t letter);
std::optional<std::string_view> mute_class(char32_t letter);
std::optional<std::string_view> connection_class(char32_t letter);
std::optional<std::string_view> name_class(char32_t letter);
std::optional<std::string_view> brotherly_class(char32_t letter);

std::uint32_t letter_dots(char32_t letter);

// Group 1..4 of the avilmana order; ث has none.
std::optional<int> avilmana_group(char32_t letter);
// Heading of a group as phase 4 prints it; empty for a number outside 1..4.
std::string_view avilmana_group_label(int group);

}  // namespace velmora
