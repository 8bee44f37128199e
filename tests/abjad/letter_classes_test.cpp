// Tests for the letter class tables.
#include "abjad/letter_classes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "abjad/normalize.hpp"

namespace velmora {
namespace {

// A class lookup seen through its display labels, so one table test covers every class type.
using ClassFn = std::optional<std::string_view> (*)(char32_t);
// The lookup is a template argument, not a captured value, so each instantiation is a plain
// function whose address fits ClassFn. That lets lookups returning different enum types sit in one
// array.
template <auto Lookup>
std::optional<std::string_view> labelled(char32_t c) {
  // The type returned by Lookup picks the label overload, so a lookup added to these tables needs
  // a matching label function.
  return label(Lookup(c));
}

// The base letters plus the Persian letters and آ that normalised text may hold.
std::u32string known_letters() { return std::u32string(ABJAD_ORDER.begin(), ABJAD_ORDER.end()) + U"آپچژگ"; }

template <typename Key>
using Buckets = std::map<Key, std::u32string>;

// Sorted letters per bucket, so tables compare as sets.
template <typename Key>
Buckets<Key> sorted(Buckets<Key> buckets) {
  // The map's keys stay const during this loop; only the letter strings are reordered. The
  // argument was taken by value, so the caller's table keeps its order.
  for (auto& [key, letters] : buckets) std::sort(letters.begin(), letters.end());
  return buckets;
}

// Label -> letters holding it; "" collects letters with no class.
Buckets<std::string> buckets(ClassFn fn) {
  Buckets<std::string> out;
  // operator[] creates a bucket only when a letter lands in it. A table where every letter has a
  // class, such as the brotherly one, therefore has no classless bucket, and its expected value
  // must not list one.
  for (char32_t c : known_letters()) out[std::string(fn(c).value_or(""))] += c;
  return sorted(out);
}

TEST(LetterClasses, TablesPartitionTheLettersAsListed) {
  struct Case {
    const char* name;
    ClassFn fn;
    Buckets<std::string> expected;
  };
  const Case cases[] = {
      {"temperament",
       labelled<temperament>,
       {{"آتشی", U"اطمفشذ"}, {"بادی", U"بوینصتض"}, {"آبی", U"جزکسقثظ"}, {"خاکی", U"دحلعرخغ"}, {"", U"هآپچژگ"}}},
      {"planet",
       labelled<planet>,
       {{"زحل", U"ابجد"},
        {"مشتری", U"هوزح"},
        {"مریخ", U"طیکل"},
        {"شمس", U"منسع"},
        {"زهره", U"فصقر"},
        {"عطارد", U"شتثخ"},
        {"قمر", U"ذضظغ"},
        {"", U"آپچژگ"}}},
      {"luminosity",
       labelled<luminosity>,
       {{"نورانی", U"احرسصطعقلمنهکی"}, {"ظلمانی", U"بتثجخدذزشضظغفو"}, {"", U"آپچژگ"}}},
      {"taj_class",
       labelled<taj_class>,
       {{"تاج", U"اجنقشذظ"}, {"حربه", U"بوحکعصر"}, {"عمود", U"هزلتخضغ"}, {"کرسی", U"دطیمسفث"}, {"", U"آپچژگ"}}},
      {"fortune",
       labelled<fortune>,
       {{"سعد", U"اهزکنرشتثذظغ"}, {"نحس", U"بجحلعصخ"}, {"ممتزج", U"یمض"}, {"", U"دوطسفقآپچژگ"}}},
      {"mute_class", labelled<mute_class>, {{"صامت", U"احدرسصطعلمهوک"}, {"ناطق", U"بتثجخذزشضظغفقنی"}, {"", U"آپچژگ"}}},
      {"connection_class",
       labelled<connection_class>,
       {{"منفصله", U"ادذرزو"}, {"متصله", U"بتثجحخسشصضطظعغفقلمنکی"}, {"", U"هآپچژگ"}}},
      {"name_class",
       labelled<name_class>,
       {{"ملفوظی", U"اجدذسشصضعغقلک"}, {"ملیوبی", U"منو"}, {"مسروری", U"بتثحخرزطظفی"}, {"", U"هآپچژگ"}}},
      {"brotherly_class",
       labelled<brotherly_class>,
       {{"متواخیه", U"افقلمنهوکی"}, {"غیرمتواخیه", U"بجدزحطسعصرشتثخذضظغآپچژگ"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(buckets(c.fn), sorted(c.expected)) << c.name;
}

// These checks compare enum values directly, without going through label. They catch a lookup and
// its label that are wrong in ways that cancel out in the table test.
TEST(LetterClasses, EdgeCases) {
  EXPECT_FALSE(temperament(U'ه'));
  EXPECT_EQ(temperament(U'ی'), Temperament::air);
  EXPECT_EQ(temperament(U'ک'), Temperament::water);
  // The planets take the abjad order four letters at a time: ابجد, هوزح, then طیکل, which holds ک
  // and belongs to the third planet, Mars.
  EXPECT_EQ(planet(U'ک'), Planet::mars);
  EXPECT_EQ(fortune(U'م'), Fortune::mixed);
  EXPECT_FALSE(fortune(U'د'));
  EXPECT_FALSE(connection_class(U'ه'));
  EXPECT_FALSE(name_class(U'ه'));
  // Arabic forms never reach these tables after normalisation and have no class.
  for (ClassFn fn : {labelled<temperament>, labelled<planet>, labelled<luminosity>, labelled<taj_class>,
                     labelled<fortune>, labelled<mute_class>, labelled<connection_class>, labelled<name_class>}) {
    EXPECT_FALSE(fn(U'\u064A'));
    EXPECT_FALSE(fn(U'\u0643'));
    EXPECT_FALSE(fn(U'a'));
    // This value lies far past U+10FFFF, so a lookup that used it as an index without a range
    // check would read outside its table.
    EXPECT_FALSE(fn(char32_t{0xFFFFFFFF}));
  }
  // Kept out of the loop above because this lookup answers not_brotherly, rather than an empty
  // result, for a letter it does not know.
  EXPECT_EQ(brotherly_class(U'\u0643'), Brotherly::not_brotherly);
}

TEST(LetterDots, CountsAsListed) {
  Buckets<std::uint32_t> by_count;
  for (char32_t c : known_letters()) by_count[letter_dots(c)] += c;
  const Buckets<std::uint32_t> expected = {
      {0, U"ادهوحطکلمسعصرغآژگ"},
      {1, U"بجخذزضظفن"},
      {2, U"تقی"},
      {3, U"ثشپچ"},
  };
  EXPECT_EQ(sorted(by_count), sorted(expected));
  // An unknown letter gives 0, the same answer as a dotless one, so a caller cannot use the count
  // to tell the two apart.
  EXPECT_EQ(letter_dots(U'\u064A'), 0u);
}

TEST(AvilmanaGroup, MembershipAndLabels) {
  Buckets<int> by_group;
  for (char32_t c : known_letters()) by_group[avilmana_group(c).value_or(0)] += c;
  const Buckets<int> expected = {
      {0, U"ثآپچژگ"}, {1, U"اویلمنع"}, {2, U"جزکسفتح"}, {3, U"هرشذصط"}, {4, U"بدخظغضق"},
  };
  EXPECT_EQ(sorted(by_group), sorted(expected));
  EXPECT_EQ(avilmana_group_label(1), "دسته ۱ (ا و ی ل م ن ع)");
  EXPECT_EQ(avilmana_group_label(2), "دسته ۲ (ج ز ک س ف ت ح)");
  EXPECT_EQ(avilmana_group_label(3), "دسته ۳ (ه ر ش ت ذ ص ط)");
  EXPECT_EQ(avilmana_group_label(4), "دسته ۴ (ب د خ ظ غ ض ق)");
  EXPECT_EQ(avilmana_group_label(0), "");
  EXPECT_EQ(avilmana_group_label(5), "");
}

}  // namespace
}  // namespace velmora
