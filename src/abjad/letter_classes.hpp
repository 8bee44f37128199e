// Traditional classes of the base letters (temperament, planet, dots, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Every class is a type; its Persian label is for display only (label()), so code decides membership by
// comparing enum values, never display strings. Enumerators follow the traditional listing order.
enum class Temperament : std::uint8_t { fire, air, water, earth };  // آتشی بادی آبی خاکی (the four tabaye)
enum class Planet : std::uint8_t { saturn, jupiter, mars, sun, venus, mercury, moon };
enum class Luminosity : std::uint8_t { luminous, dark };                // نورانی ظلمانی
enum class TajClass : std::uint8_t { taj, harbe, amud, korsi };         // تاج حربه عمود کرسی
enum class Fortune : std::uint8_t { auspicious, inauspicious, mixed };  // سعد نحس ممتزج
enum class Voice : std::uint8_t { mute, speaking };                     // صامت ناطق
enum class Connection : std::uint8_t { separate, joined };              // منفصله متصله
enum class NameClass : std::uint8_t { malfuzi, malyubi, masruri };      // ملفوظی ملیوبی مسروری
enum class Brotherly : std::uint8_t { brotherly, not_brotherly };       // متواخیه غیرمتواخیه

// The class of a letter, or none when it has none.
// No folding: آ and پ چ ژ گ have no class except their dots.
std::optional<Temperament> temperament(char32_t letter);
std::optional<Planet> planet(char32_t letter);
std::optional<Luminosity> luminosity(char32_t letter);
std::optional<TajClass> taj_class(char32_t letter);
std::optional<Fortune> fortune(char32_t letter);
std::optional<Voice> mute_class(char32_t letter);
std::optional<Connection> connection_class(char32_t letter);
std::optional<NameClass> name_class(char32_t letter);
Brotherly brotherly_class(char32_t letter);  // every code point has one

// The Persian display label of a class, as the reports print it.
std::string_view label(Temperament value);
std::string_view label(Planet value);
std::string_view label(Luminosity value);
std::string_view label(TajClass value);
std::string_view label(Fortune value);
std::string_view label(Voice value);
std::string_view label(Connection value);
std::string_view label(NameClass value);
std::string_view label(Brotherly value);

// The label of a letter's class, or none when it has none.
template <class Class>
std::optional<std::string_view> label(std::optional<Class> value) {
  if (!value) return std::nullopt;
  return label(*value);
}

std::uint32_t letter_dots(char32_t letter);

// Group 1..4 of the avilmana order; ث has none.
std::optional<int> avilmana_group(char32_t letter);
// Heading of a group as phase 4 prints it; empty for a number outside 1..4.
std::string_view avilmana_group_label(int group);

}  // namespace velmora
