// The fixed realistic inputs every benchmark draws from, so figures stay comparable between runs.
#pragma once

#include <string_view>

namespace velmora::bench {

inline constexpr std::string_view NAME_MOHAMMAD = "محمد";  // kabir 92
inline constexpr std::string_view NAME_ALI = "علی";        // kabir 110
inline constexpr std::string_view NAME_FATEMEH = "فاطمه";  // kabir 135
inline constexpr std::string_view QUESTION = "آیا این سفر به خیر و خوشی انجام می\u200cشود؟";
inline constexpr std::string_view BASMALA = "بسم الله الرحمن الرحیم";  // kabir 786
// Two hemistichs and a half of Hafez's first ghazal, cut to exactly 100 letters.
inline constexpr std::string_view PHRASE_100 =
    "الا یا ایها الساقی ادر کاسا و ناولها که عشق آسان نمود اول ولی افتاد مشکلها "
    "به بوی نافه\u200cای کاخر صبا زان طره بگشاید ز تاب جعد مشکش";

}  // namespace velmora::bench
