// Rhyme finder: the key, phonetic scores and their order, the abjad filters and the 200-line cut-off.
#include "dictionary/qafiye.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "abjad/normalize.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// The filter a key selects, as the command table reads it: an unlisted key is `unknown`.
AbjadFilter filter(std::string_view key) {
  for (const auto& [name, value] : ABJAD_FILTER_KEYS) {
    if (name == key) return value;
  }
  // Not the same as none: AbjadFilters expects both to keep every candidate, but unknown still
  // prints a filter line.
  return AbjadFilter::unknown;
}

std::shared_ptr<const Dictionary> dictionary_of(const std::string& words_txt) {
  return build_dictionary(DictionarySources{words_txt, std::nullopt, std::nullopt, {}});
}

// The words of the numbered result lines, in order.
std::vector<std::string> listed_words(const std::string& report) {
  std::vector<std::string> words;
  // A dot followed by a space marks a line number; scores such as 0.96 have a digit after the dot
  // and are passed over.
  for (std::size_t at = report.find(". "); at != std::string::npos; at = report.find(". ", at + 1)) {
    const std::size_t start = at + 2;
    words.push_back(report.substr(start, report.find("  (", start) - start));
  }
  return words;
}

// Takes the place of the count heading and the numbered lines when no candidate is left.
constexpr const char* NOTHING_FOUND =
    "(هیچ کلمه\u200cای با این کلید یافت نشد — طول قافیه را کمتر کن یا فیلتر ابجد را خاموش کن)\n";

TEST(Qafiye, ZeynabReport) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  EXPECT_EQ(qafiye_report(*dictionary, "زینب", 2, true, filter("none")),
            "━━━ 🎶 قافیه\u200cیاب v2 ━━━\n\n"
            "واژه ورودی: زینب\n"
            "تعداد کاراکتر: 4\n"
            "الگوی واکه\u200cای: CICC\n"
            "کلید قافیه: «نب»  (طول = 2)\n"
            "ابجد کبیر: 69\n\n"
            "── 7 کلمه یافت شد (مرتب بر اساس شباهت آوایی) ──\n\n"
            "  1. سینب  (کبیر=122، آوا=0.96) [پسوند 3] ⚖هم\u200cوزن ✓طول\n"  // 75 + 95.71 + 30 + 8
            "  2. شینب  (کبیر=362، آوا=0.96) [پسوند 3] ⚖هم\u200cوزن ✓طول\n"  // the same score, visited later
            "  3. تینب  (کبیر=462، آوا=0.88) [پسوند 3] ⚖هم\u200cوزن ✓طول\n"  // ت/ز across families: 0.15
            "  4. رزینب  (کبیر=269، آوا=0.95) [پسوند 4]\n"                   // 100 + 95 − 3
            "  5. اینب  (کبیر=63، آوا=0.86) [پسوند 3] ✓طول\n"                // a vowel against ز: 0
            "  6. نب  (کبیر=52، آوا=0.90) [پسوند 2]\n"
            "  7. یزنب  (کبیر=69، آوا=0.66) [پسوند 2] ✓طول\n");
}

TEST(Qafiye, MetreBonusAndStableTies) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  // Without the metre test the same-pattern words lose 30 and رزینب comes first.
  EXPECT_EQ(listed_words(qafiye_report(*dictionary, "زینب", 2, false, filter("none"))),
            (std::vector<std::string>{"رزینب", "سینب", "شینب", "تینب", "اینب", "نب", "یزنب"}));
  // Equal scores keep the order of the word list.
  const auto reversed = dictionary_of("شینب\nسینب\n");
  EXPECT_EQ(listed_words(qafiye_report(*reversed, "زینب", 2, true, filter("none"))),
            (std::vector<std::string>{"شینب", "سینب"}));
}

TEST(Qafiye, KeyLength) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  for (std::uint64_t length :
       {std::uint64_t{0}, std::uint64_t{4}, std::uint64_t{5}, std::numeric_limits<std::uint64_t>::max()}) {
    const std::string report = qafiye_report(*dictionary, "زینب", length, false, filter("none"));
    EXPECT_NE(report.find("کلید قافیه: «زینب»  (طول = 4)\n"), std::string::npos) << length;
    EXPECT_EQ(listed_words(report), std::vector<std::string>{"رزینب"}) << length;
  }
  // A one-letter key: سب shares only ب, so no bracket.
  const std::string one = qafiye_report(*dictionary, "زینب", 1, false, filter("none"));
  EXPECT_NE(one.find(". سب  (کبیر=62، آوا=0.58)\n"), std::string::npos);
}

TEST(Qafiye, AbjadFilters) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  struct Case {
    const char* key;
    const char* header;  // null: no filter line
    std::vector<std::string> kept;
  };
  const std::vector<std::string> all{"سینب", "شینب", "تینب", "رزینب", "اینب", "نب", "یزنب"};
  // زینب is worth 69. یزنب is also 69, so it passes the equality, multiple, difference and
  // remainder tests, and اینب with 63 differs by 6. For the golden ratio سینب comes closest, but
  // 122 / 69 is just over 1.768. Keys are matched exactly, so abjad_EQ is as unknown as the empty
  // key.
  const Case cases[] = {
      {"none", nullptr, all},
      {"abjad_eq", "ابجد برابر", {"یزنب"}},
      {"abjad_prime", "هر دو عدد اول", {}},  // 69 = 3 × 23
      {"abjad_ratio_int", "یکی مضرب دیگری", {"یزنب"}},
      {"abjad_diff_small", "تفاضل ≤ ۱۰", {"اینب", "یزنب"}},
      {"abjad_ratio_golden", "نسبت طلایی (۱.۵-۱.۷)", {}},
      {"abjad_remainder_28", "باقیمانده یکسان بر ۲۸", {"یزنب"}},
      {"abjad_EQ", "بدون فیلتر", all},
      {"", "بدون فیلتر", all},
  };
  for (const Case& c : cases) {
    const std::string report = qafiye_report(*dictionary, "زینب", 2, true, filter(c.key));
    const bool has_line = report.find("فیلتر ابجد: ") != std::string::npos;
    EXPECT_EQ(has_line, c.header != nullptr) << c.key;
    if (c.header) {
      EXPECT_NE(report.find(std::string("فیلتر ابجد: ") + c.header + "\n\n"), std::string::npos) << c.key;
    }
    // Filtering must not disturb the ranking: the words kept stand in the same order as in the
    // unfiltered list.
    EXPECT_EQ(listed_words(report), c.kept) << c.key;
    if (c.kept.empty()) {
      EXPECT_TRUE(report.ends_with(NOTHING_FOUND)) << c.key;
    }
  }
}

TEST(Qafiye, GoldenRatioBoundsAreStrict) {
  // رن is 250: the kept ratios lie strictly between 1.468 and 1.768, on both sides of 250.
  const auto dictionary = dictionary_of("شزین\nشزیان\nشکهن\nشصان\nشصبن\nتن\nقکن\n");
  // شزین (367 / 250 = 1.468) and شصبن (442 / 250 = 1.768) sit exactly on the bounds and are
  // dropped, while 368 and 441 are just inside. For قکن the larger value is divided by the
  // smaller, 250 / 170 = 1.47.
  EXPECT_EQ(listed_words(qafiye_report(*dictionary, "رن", 1, false, filter("abjad_ratio_golden"))),
            (std::vector<std::string>{"قکن", "شکهن", "شصان", "شزیان"}));  // 170, 375 (1.5), 441, 368
}

TEST(Qafiye, RatioFilterWithValueZeroKeepsNothing) {
  const auto dictionary = dictionary_of("cab\nxab\n");
  EXPECT_EQ(listed_words(qafiye_report(*dictionary, "ab", 2, false, filter("none"))),
            (std::vector<std::string>{"cab", "xab"}));
  EXPECT_TRUE(qafiye_report(*dictionary, "ab", 2, false, filter("abjad_ratio_int")).ends_with(NOTHING_FOUND));
}

TEST(Qafiye, PairScores) {
  struct Case {
    const char* word;
    const char* candidate;
    const char* p;
  };
  // Each pair ends in the same بب, so only the first letter moves the result. A pair score of 0
  // leaves 0.77 rather than 0.67, so the first of three letters weighs less than a third, about
  // 0.23. A pair score of 0.6 then gives 0.77 + 0.23 × 0.6 = 0.91.
  const Case cases[] = {
      {"ابب", "یبب", "0.91"},  // two vowel letters: 0.6
      {"ابب", "پبب", "0.77"},  // one vowel letter: 0
      {"هبب", "حبب", "0.77"},  // ه counts as a vowel letter before its family
      {"آبب", "aبب", "0.93"},  // آ and a Latin letter share the family of the rest: 0.7
      {"دبب", "ذبب", "0.93"},  // same family
      {"دبب", "سبب", "0.80"},  // different families: 0.15
      {"نبب", "قبب", "0.80"},  // ن and ق stand alone
  };
  for (const Case& c : cases) {
    const auto dictionary = dictionary_of(std::string(c.candidate) + "\n");
    const std::string report = qafiye_report(*dictionary, c.word, 2, false, filter("none"));
    EXPECT_NE(report.find(std::string("آوا=") + c.p + ")"), std::string::npos) << c.word << " / " << c.candidate;
  }
}

TEST(Qafiye, LengthFactorFloor) {
  // The two letters compared match fully, so the printed score is the length factor alone. Each
  // letter of difference takes 0.05: 16 - 2 = 14 letters leave 0.30, and 13 leave 0.35.
  const auto dictionary = dictionary_of("ابجدهوزحطیکلمسنب\nابجدهوزحطیکلمنب\n");  // 16 and 15 letters
  const std::string report = qafiye_report(*dictionary, "نب", 0, false, filter("none"));
  EXPECT_NE(report.find("ابجدهوزحطیکلمسنب  (کبیر=257، آوا=0.30)"), std::string::npos);  // 1 − 0.7
  EXPECT_NE(report.find("ابجدهوزحطیکلمنب  (کبیر=197، آوا=0.35)"), std::string::npos);
}

TEST(Qafiye, KeepsTwoHundred) {
  std::string words;
  int count = 0;
  // Makes 250 distinct four-letter words that all end in the key نب, enough to pass the limit of
  // 200.
  for (char32_t first : ABJAD_ORDER)
    for (char32_t second : ABJAD_ORDER)
      if (second != U'\u0646' && count < 250) {
        words += to_utf8(std::u32string{first, second}) + "نب\n";
        ++count;
      }
  const auto dictionary = dictionary_of(words);
  const std::string report = qafiye_report(*dictionary, "زینب", 2, false, filter("none"));
  // The heading gives the number kept after the cut, not the number of rhymes found.
  EXPECT_NE(report.find("── 200 کلمه یافت شد (مرتب بر اساس شباهت آوایی) ──\n\n  1. "), std::string::npos);
  EXPECT_EQ(listed_words(report).size(), 200u);
  // Line numbers are padded to three places, so 200 directly follows the line break.
  EXPECT_NE(report.find("\n200. "), std::string::npos);
}

TEST(Qafiye, ShortAndOddInputs) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  for (const char* input : {"", "   ", "ب", "۱۲۳", "12 ", "ـِ"})
    EXPECT_EQ(qafiye_report(*dictionary, input, 2, true, filter("none")), "واژه باید حداقل ۲ حرف داشته باشد.") << input;

  const auto empty = dictionary_of("");
  EXPECT_TRUE(qafiye_report(*empty, "زینب", 2, true, filter("none"))
                  .ends_with("ابجد کبیر: 69\n\n" + std::string(NOTHING_FOUND)));

  std::string huge;
  for (int i = 0; i < 5000; ++i) huge += "زی";
  const std::string long_input = qafiye_report(*dictionary, huge + "نب", 2, true, filter("abjad_x"));
  EXPECT_NE(long_input.find("تعداد کاراکتر: 10002\n"), std::string::npos);
  EXPECT_NE(long_input.find("  1. رزینب  (کبیر=269، آوا=0.27) [پسوند 4]\n"), std::string::npos);

  const std::string mixed = qafiye_report(*dictionary, "Zینب", 3, false, filter("none"));
  EXPECT_NE(mixed.find("الگوی واکه\u200cای: CICC\n"), std::string::npos);
  EXPECT_EQ(listed_words(mixed).front(), "سینب");
}

}  // namespace
}  // namespace velmora
