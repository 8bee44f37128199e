// The exploration actions of the dictionary (kashf_dispatcher): statistics, one word, one value, dense,
// isolated and nearby values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct Dictionary;

// kashf (کشف, "discovery") explores the word list by action:
//   amar   (آمار, statistics)   the list's size, value groups, largest group and average
//   kalame (کلمه, word)         one word: its kabir and vazi values and a sample of its equals in kabir
//   ham    (هم‌ارزش, equal)     every word of the same kabir value as the input word
//   top    (پرتکرار, dense)     the values shared by the most words (input: how many, default 20)
//   tak    (تک, single)         the values only one word has
//   khoshe (خوشه, cluster)      the values near a centre value (input: the centre)
enum class KashfAction : std::uint8_t { amar, kalame, ham, top, tak, khoshe };

std::string kashf_dispatcher(const Dictionary& dictionary, KashfAction action, std::string_view input);

// The number readers of `top` and `khoshe`: an optional "+" and ASCII, Persian or Arabic-Indic digits, else the fallback.
std::uint64_t kashf_count(std::string_view input);   // fallback 20
std::uint32_t kashf_centre(std::string_view input);  // fallback 0

}  // namespace velmora
