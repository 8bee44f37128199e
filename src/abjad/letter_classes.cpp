// Class tables of the base letters, one dense lookup per class.
#include "abjad/letter_classes.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

namespace {

// One class of a table: label is the text label_at returns, letters the code points that belong to
// it. Both are views, here onto string literals, which live as long as the program.
struct Group {
  std::string_view label;
  std::u32string_view letters;
};

// Every listed letter lies in U+0620..U+06CF.
constexpr char32_t kFirst = 0x0620;
// The span gives 0x6CF - 0x620 + 1 = 176 slots. A table letter outside it would index past slots_,
// which the constexpr tables turn into a compile error.
constexpr char32_t kLast = 0x06CF;

// Maps a letter to a group by direct index. A slot holds the group's position plus one, with 0 for
// no group: ب (U+0628) sits at slot 8, which holds 2 in kTemperament, so group() gives 1 and of()
// gives Temperament::air.
template <std::size_t N>
class ClassTable {
 public:
  // A letter listed in two groups belongs to the first one.
  constexpr explicit ClassTable(const std::array<Group, N>& groups) : groups_(groups) {
    for (std::size_t g = 0; g < N; ++g)
      for (char32_t c : groups[g].letters)
        if (slots_[c - kFirst] == 0) slots_[c - kFirst] = static_cast<std::uint8_t>(g + 1);
  }

  // 0-based group index.
  constexpr std::optional<std::size_t> group(char32_t c) const {
    // The range tests must come first, as c - kFirst wraps for a smaller c and would index outside
    // slots_.
    if (c < kFirst || c > kLast || slots_[c - kFirst] == 0) return std::nullopt;
    return slots_[c - kFirst] - 1;
  }

  // Casts the group index straight to the enum, so a table used with it must list its groups in
  // the order of the enumerators in letter_classes.hpp.
  template <class Class>
  constexpr std::optional<Class> of(char32_t c) const {
    const auto g = group(c);
    if (!g) return std::nullopt;
    return static_cast<Class>(*g);
  }

  constexpr std::string_view label_at(std::size_t g) const { return groups_[g].label; }

 private:
  std::array<Group, N> groups_;
  std::array<std::uint8_t, kLast - kFirst + 1> slots_{};
};

constexpr ClassTable<4> kTemperament({{
    {"آتشی", U"اطمفشذ"},
    {"بادی", U"بوینصتض"},
    {"آبی", U"جزکسقثظ"},
    {"خاکی", U"دحلعرخغ"},
}});

constexpr ClassTable<7> kPlanet({{
    {"زحل", U"ابجد"},
    {"مشتری", U"هوزح"},
    {"مریخ", U"طیکل"},
    {"شمس", U"منسع"},
    {"زهره", U"فصقر"},
    {"عطارد", U"شتثخ"},
    {"قمر", U"ذضظغ"},
}});

constexpr ClassTable<2> kLuminosity({{
    {"نورانی", U"احرسصطعقلمنهکی"},
    {"ظلمانی", U"بتثجخدذزشضظغفو"},
}});

constexpr ClassTable<4> kTaj({{
    {"تاج", U"اجنقشذظ"},
    {"حربه", U"بوحکعصر"},
    {"عمود", U"هزلتخضغ"},
    {"کرسی", U"دطیمسفث"},
}});

constexpr ClassTable<3> kFortune({{
    {"سعد", U"اهزکنرشتثذظغ"},
    {"نحس", U"بجحلعصخ"},
    {"ممتزج", U"یمض"},
}});

constexpr ClassTable<2> kMute({{
    {"صامت", U"احدرسصطعلمهوک"},
    {"ناطق", U"بتثجخذزشضظغفقنی"},
}});

constexpr ClassTable<2> kConnection({{
    {"منفصله", U"ادذرزو"},
    {"متصله", U"بتثجحخسشصضطظعغفقلمنکی"},
}});

constexpr ClassTable<3> kNameClass({{
    {"ملفوظی", U"اجدذسشصضعغقلک"},
    {"ملیوبی", U"منو"},
    {"مسروری", U"بتثحخرزطظفی"},
}});

// The second group lists no letters: every other code point belongs to it.
constexpr ClassTable<2> kBrotherly({{
    {"متواخیه", U"افقلمنهوکی"},
    {"غیرمتواخیه", U""},
}});

// Group labels are the dot counts 1..3.
constexpr ClassTable<3> kDots({{
    {"1", U"بجخذزضظفن"},
    {"2", U"تقی"},
    {"3", U"ثشپچ"},
}});

// ث stands in no group; ت is in group 2 although the third heading shows it.
constexpr ClassTable<4> kAvilmana({{
    {"دسته ۱ (ا و ی ل م ن ع)", U"اویلمنع"},
    {"دسته ۲ (ج ز ک س ف ت ح)", U"جزکسفتح"},
    {"دسته ۳ (ه ر ش ت ذ ص ط)", U"هرشذصط"},
    {"دسته ۴ (ب د خ ظ غ ض ق)", U"بدخظغضق"},
}});

}  // namespace

std::optional<Temperament> temperament(char32_t letter) { return kTemperament.of<Temperament>(letter); }
std::optional<Planet> planet(char32_t letter) { return kPlanet.of<Planet>(letter); }
std::optional<Luminosity> luminosity(char32_t letter) { return kLuminosity.of<Luminosity>(letter); }
std::optional<TajClass> taj_class(char32_t letter) { return kTaj.of<TajClass>(letter); }
std::optional<Fortune> fortune(char32_t letter) { return kFortune.of<Fortune>(letter); }
std::optional<Voice> mute_class(char32_t letter) { return kMute.of<Voice>(letter); }
std::optional<Connection> connection_class(char32_t letter) { return kConnection.of<Connection>(letter); }
std::optional<NameClass> name_class(char32_t letter) { return kNameClass.of<NameClass>(letter); }
// A letter that finds no slot becomes not_brotherly, so callers get a plain value rather than an
// optional.
Brotherly brotherly_class(char32_t letter) {
  return kBrotherly.of<Brotherly>(letter).value_or(Brotherly::not_brotherly);
}

// The enumerator's value is the index into groups_, which label_at does not check, so value must
// be a declared enumerator.
std::string_view label(Temperament value) { return kTemperament.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Planet value) { return kPlanet.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Luminosity value) { return kLuminosity.label_at(static_cast<std::size_t>(value)); }
std::string_view label(TajClass value) { return kTaj.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Fortune value) { return kFortune.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Voice value) { return kMute.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Connection value) { return kConnection.label_at(static_cast<std::size_t>(value)); }
std::string_view label(NameClass value) { return kNameClass.label_at(static_cast<std::size_t>(value)); }
std::string_view label(Brotherly value) { return kBrotherly.label_at(static_cast<std::size_t>(value)); }

// The group index plus one is the dot count: ت is in the second group, index 1, and gives 2. A
// letter in no group, such as ا, gives 0.
std::uint32_t letter_dots(char32_t letter) {
  const auto group = kDots.group(letter);
  return group ? static_cast<std::uint32_t>(*group + 1) : 0;
}

// Counts from 1, as avilmana_group_label expects: ه is in the third group, index 2, and gives 3.
std::optional<int> avilmana_group(char32_t letter) {
  const auto group = kAvilmana.group(letter);
  if (!group) return std::nullopt;
  return static_cast<int>(*group) + 1;
}

std::string_view avilmana_group_label(int group) {
  // Tested before the subtraction, because group 0 would become -1 and then a huge size_t index.
  // Group 3 reads index 2.
  if (group < 1 || group > 4) return {};
  return kAvilmana.label_at(static_cast<std::size_t>(group - 1));
}

}  // namespace velmora
