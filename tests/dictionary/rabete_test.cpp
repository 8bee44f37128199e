// Word relations: which of the 24 relations hold, the pair report and the dictionary report's bounds.
#include "dictionary/rabete.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/report_text.hpp"

#include "abjad/letter_operations.hpp"
#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "support/utf8.hpp"

namespace velmora {
namespace {

// Checks word relations at three levels: the list from find_relations, the two-word report from
// rabete_do_kalame and the whole-dictionary report from rabete_ba_dictionary. The first takes
// letters that are ready to compare, so this helper normalises both words before asking, while the
// two report functions take raw text and normalise it themselves. The tests look relations up by
// their exact Persian names, so renaming one in the code breaks them. Generated anagrams exercise
// the limits of the dictionary report.
std::vector<std::string> names_of(std::string_view a, std::string_view b) {
  std::vector<std::string> names;
  for (const WordRelation& r : find_relations(normalize_text(a), normalize_text(b))) names.push_back(r.name);
  return names;
}

const WordRelation* relation_named(const std::vector<WordRelation>& relations, std::string_view name) {
  const auto found = std::find_if(relations.begin(), relations.end(), [&](const auto& r) { return r.name == name; });
  // The pointer leads into the caller's vector, so that vector must outlive it; null means the
  // relation does not hold.
  return found == relations.end() ? nullptr : &*found;
}

std::shared_ptr<const Dictionary> dictionary_of(const std::string& words_txt) {
  return build_dictionary(DictionarySources{words_txt, std::nullopt, std::nullopt, {}});
}

std::vector<std::string> listed_words(const std::string& report) {
  std::vector<std::string> words;
  const std::string bullet = "• ";
  // The word is taken up to the next space, which works because each result line has a single word
  // followed by an arrow.
  for (std::size_t at = report.find(bullet); at != std::string::npos; at = report.find(bullet, at + 1)) {
    const std::size_t start = at + bullet.size();
    words.push_back(report.substr(start, report.find(' ', start) - start));
  }
  return words;
}

TEST(RabeteDoKalame, MohammadAliMatrix) {
  // Both words have the vazi value 38, as 13 + 8 + 13 + 4 and 16 + 12 + 10. The digital root is 2
  // for both: 92 gives 11 and then 2, and 110 gives 2. A repeated digit does not break the
  // descending pattern, so 110 matches 92.
  EXPECT_EQ(rabete_do_kalame("محمد علی"),
            "━━━ ماتریس روابط دو واژه ━━━\n\n"
            "واژه ۱: محمد (کبیر 92)\n"
            "واژه ۲: علی (کبیر 110)\n\n"
            "3 رابطه یافت شد:\n\n"
            "1. 【همارزش وضعی】\n   مقادیر: A=38  B=38\n   جمع ابجد وضعی هر دو برابر 38\n\n"
            "2. 【ریشه رقمی مشترک】\n   مقادیر: A=2  B=2\n   ریشه رقمی هر دو = 2\n\n"
            "3. 【الگوی رقمی مشترک】\n   مقادیر: A=نزولی  B=نزولی\n   مشترک: نزولی\n\n");
}

TEST(RabeteDoKalame, NeedsTwoPiecesSplitAtUnicodeWhiteSpace) {
  const std::string hint = "دو واژه با فاصله وارد کن. مثال: محمد علی";
  for (const char* input : {"", "   ", "محمد", "  محمد\n", "محمد\u200cعلی"})
    EXPECT_EQ(rabete_do_kalame(input), hint) << input;

  const std::string pair = rabete_do_kalame("محمد علی");
  EXPECT_EQ(rabete_do_kalame("\t محمد\u3000\n علی  حسن"), pair);  // ideographic space splits; a third word is ignored
  EXPECT_EQ(rabete_do_kalame("مُحَمَّد علي"), pair);                  // normalised before comparing
}

TEST(RabeteDoKalame, NoRelationLine) {
  // ز (7) and ظغ (1900): nothing in common, not even a digital root (7 and 1).
  EXPECT_EQ(rabete_do_kalame("ز ظغ"),
            "━━━ ماتریس روابط دو واژه ━━━\n\nواژه ۱: ز (کبیر 7)\nواژه ۲: ظغ (کبیر 1900)\n\n"
            "هیچ رابطه\u200cای از ۲۴ رابطه یافت نشد.\n");
}

TEST(RabeteDoKalame, LetterlessAndHugeInputsStillReport) {
  // The pieces are counted before normalising, so digits make two words with no letters and the
  // value 0, and a report follows instead of the hint.
  EXPECT_NE(rabete_do_kalame("123 ۴۵۶").find("واژه ۱:  (کبیر 0)"), std::string::npos);
  std::string huge;
  for (int i = 0; i < 10000; ++i) huge += "ب";
  const std::string same = rabete_do_kalame(huge + " " + huge);
  EXPECT_NE(same.find("واژه ۲: " + huge + " (کبیر 20000)"), std::string::npos);
  EXPECT_NE(same.find("【تدویر یکسان】"), std::string::npos);
  const std::string mixed = rabete_do_kalame("abc محمد");
  EXPECT_NE(mixed.find("واژه ۱: abc (کبیر 0)"), std::string::npos);
  EXPECT_TRUE(mixed.ends_with("هیچ رابطه\u200cای از ۲۴ رابطه یافت نشد.\n"));  // Latin letters are worth 0
}

TEST(FindRelations, WhichRelationsHold) {
  struct Case {
    const char* a;
    const char* b;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      // Equal values (92): the descent chain starts with the number, so it matches only here.
      {"محمد",
       "حمدم",
       {"همارزش کبیر", "مضرب", "ریشه رقمی مشترک", "تفاضل مربع", "طرح ۲۸ یکسان", "تنزل یکسان", "آناگرام"},
       {"تکسیر یکسان", "لقط ۴ یکسان", "تدویر یکسان", "مضرب (معکوس)"}},
      // 13 and 31: mirrored primes whose patterns (ascending, descending) share nothing.
      {"جی", "لا", {"آینه\u200cای", "هر دو عدد اول"}, {"الگوی رقمی مشترک", "دوقلو\u200cهای اول"}},
      {"یا", "جی", {"هر دو عدد اول", "دوقلو\u200cهای اول"}, {}},                // 11 and 13
      {"ج", "ه", {"تناسب طلایی (φ)", "هر دو فیبوناچی"}, {"الگوی رقمی مشترک"}},  // 3 and 5
      {"ب", "ج", {"هر دو فیبوناچی"}, {"تناسب طلایی (φ)"}},                      // 2 and 3: ratio 1.5
      {"ا", "ک", {"تفاضل نمادین 19"}, {"تفاضل نمادین 28"}},                     // 1 and 20
      {"کح",
       "نو",
       {"مضرب (معکوس)", "بخش\u200cپذیر مشترک بر 7", "بخش\u200cپذیر مشترک بر 28"},  // 28 and 56
       {"مضرب", "بخش\u200cپذیر مشترک بر 11"}},
      {"یا", "کب", {"الگوی رقمی مشترک"}, {"آینه\u200cای"}},  // 11 and 22
      {"ا", "س", {"تجمیع ترتیبی یکسان"}, {"همارزش وضعی"}},   // 2·1 ≡ 2·15 (mod 28)
      {"اب", "ابج", {"زیرمجموعه حروف", "حروف مشترک"}, {"زیرمجموعه حروف (معکوس)"}},
      {"ابج", "اب", {"زیرمجموعه حروف (معکوس)"}, {"زیرمجموعه حروف"}},
      {"علی",
       "علی",
       {"تکسیر یکسان", "لقط ۴ یکسان", "تدویر یکسان", "تجمیع ترتیبی یکسان"},
       {"آناگرام", "زیرمجموعه حروف"}},
  };
  for (const Case& c : cases) {
    const auto names = names_of(c.a, c.b);
    for (const auto& name : c.present)
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.a << " / " << c.b << ": " << name;
    for (const auto& name : c.absent)
      EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << c.a << " / " << c.b << ": " << name;
  }
}

TEST(FindRelations, ValuesAndExplanations) {
  const auto golden = find_relations(U"نه", U"فط");  // 55 and 89
  // Stops the test if the relation is missing, since the next line follows the pointer. 89 / 55 =
  // 1.61818 is printed with four decimals.
  ASSERT_NE(relation_named(golden, "تناسب طلایی (φ)"), nullptr);
  EXPECT_EQ(relation_named(golden, "تناسب طلایی (φ)")->explanation, "نسبت = 1.6182");
  // Passing a temporary list is fine here because it lives until the end of the full expression,
  // and the pointer is not kept.
  EXPECT_EQ(relation_named(find_relations(U"ج", U"ه"), "تناسب طلایی (φ)")->explanation, "نسبت = 1.6667");

  const auto squares = find_relations(U"ا", U"د");  // 1 and 4
  const WordRelation* both = relation_named(squares, "مربع کامل مشترک");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->value_a + " " + both->value_b, "1² 2²");
  const WordRelation* one = relation_named(squares, "فیبوناچی یک\u200cطرفه");
  ASSERT_NE(one, nullptr);
  // 1 is a Fibonacci number and 4 is not, so the side that fails shows a dash.
  EXPECT_EQ(one->value_a + " " + one->value_b, "1 -");

  const auto equal = find_relations(U"محمد", U"حمدم");
  EXPECT_EQ(relation_named(equal, "مضرب")->explanation, "92 = 92 × 1");
  EXPECT_EQ(relation_named(equal, "تفاضل مربع")->explanation, "اختلاف = 0²");
  EXPECT_EQ(relation_named(equal, "تنزل یکسان")->value_a, "[92, 11, 2]");
  // Distinct letters are counted: محمد has four letters, but م occurs twice.
  EXPECT_EQ(relation_named(equal, "حروف مشترک")->value_a, "3 حرف");
  EXPECT_EQ(relation_named(equal, "حروف مشترک")->explanation, "مشترک: حدم");  // by code point

  EXPECT_EQ(relation_named(find_relations(U"کح", U"نو"), "مضرب (معکوس)")->explanation, "56 = 28 × 2");
  EXPECT_EQ(relation_named(find_relations(U"ابج", U"اب"), "زیرمجموعه حروف (معکوس)")->explanation,
            "حروف «اب» داخل «ابج»");
  // The relation lists are kept: relation_named points into them.
  const auto mirrored = find_relations(U"جی", U"لا");
  const auto mirror = relation_named(mirrored, "آینه\u200cای");
  EXPECT_EQ(mirror->value_a + " " + mirror->value_b, "13 31");
  const auto gathered = find_relations(U"ا", U"س");
  const auto tajmi = relation_named(gathered, "تجمیع ترتیبی یکسان");
  // Position 1 doubles to 2, and position 15 doubles to 30, which is 2 modulo 28, so both words
  // give the second letter, ب.
  EXPECT_EQ(tajmi->value_a + " " + tajmi->value_b, "ب ب");
}

// The letter-operation relations are decided without running the operations; this checks that
// shortcut against the operations themselves, on words of equal length that differ.
TEST(FindRelations, LetterOperationRelationsAgreeWithTheOperations) {
  const std::u32string words[] = {U"ا",    U"س",    U"ب",   U"اب", U"با",  U"یس",  U"سی",   U"محمد",
                                  U"حمدم", U"ممدح", U"علی", U"آب", U"پدر", U"abc", U"غظضذ", U"ابجدهوز"};
  for (const auto& a : words) {
    for (const auto& b : words) {
      const auto relations = find_relations(a, b);
      const auto has = [&](std::string_view name) { return relation_named(relations, name) != nullptr; };
      const std::string pair = to_utf8(a) + " / " + to_utf8(b);
      EXPECT_EQ(has("تجمیع ترتیبی یکسان"), tajmi_vazi(a) == tajmi_vazi(b)) << pair;
      EXPECT_EQ(has("تکسیر یکسان"), sadr_moakhar(a) == sadr_moakhar(b)) << pair;
      EXPECT_EQ(has("لقط ۴ یکسان"), laqt(a, 4) == laqt(b, 4)) << pair;
      EXPECT_EQ(has("تدویر یکسان"), tadvir(a, 5) == tadvir(b, 5)) << pair;
      EXPECT_EQ(has("تنزل یکسان"),
                digit_descent(word_value(a, AbjadSystem::kabir)) == digit_descent(word_value(b, AbjadSystem::kabir)))
          << pair;
    }
  }
}

TEST(RabeteBaDictionary, ValueWindowAndTheWordItself) {
  // اب is 3: values up to 6 are walked, so او (7) and زح (15) are out; اب itself is never listed.
  const auto dictionary = dictionary_of("اب\nبا\nاج\nاه\nاو\nزح\n");
  // The spaces and the vowel mark are removed first, so the stored اب is recognised as the asked
  // word and left out.
  const Result<std::string> outcome = rabete_ba_dictionary(*dictionary, " اَب ");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(listed_words(outcome.value()), (std::vector<std::string>{"با", "اج", "اه"}));
  EXPECT_TRUE(outcome.value().starts_with("━━━ روابط «اب» (کبیر 3) با کل دیکشنری ━━━\n\n• با ← "));
  EXPECT_TRUE(outcome.value().ends_with("\nمجموع: 3 واژه مرتبط\n"));
}

TEST(RabeteBaDictionary, FixtureReportLines) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  const Result<std::string> outcome = rabete_ba_dictionary(*dictionary, "محمد");
  ASSERT_TRUE(outcome.ok());
  // حمدم shares value 92 and letters; علی (110) shares the vazi value and the root.
  EXPECT_NE(outcome.value().find("• حمدم ← همارزش کبیر، همارزش وضعی، مضرب، "), std::string::npos);
  EXPECT_NE(outcome.value().find("• علی ← همارزش وضعی، ریشه رقمی مشترک، الگوی رقمی مشترک\n"), std::string::npos);
  // The space after the word matters: without it, a longer word beginning with محمد would match as
  // well.
  EXPECT_EQ(outcome.value().find("• محمد "), std::string::npos);
}

TEST(RabeteBaDictionary, FiftyWordsPerValueTheWordItselfCounting) {
  // 720 orderings of ابجدهو, all of value 21 and all anagrams of each other.
  const auto dictionary = dictionary_of(test::permutations_of(U"ابجدهو"));
  // Reads the words back from the dictionary, so the expected lists follow its stored order
  // whatever order the helper wrote them in.
  const std::vector<std::string> all = [&] {
    std::vector<std::string> words;
    for (const Word w : dictionary->words) words.emplace_back(w.text);
    return words;
  }();
  const Result<std::string> first = rabete_ba_dictionary(*dictionary, all[0]);
  // The asked word is the first of the 50 places for its value and is then skipped, which leaves
  // 49 words, indexes 1 to 49.
  EXPECT_EQ(listed_words(first.value()), std::vector<std::string>(all.begin() + 1, all.begin() + 50));
  const Result<std::string> later = rabete_ba_dictionary(*dictionary, all[100]);
  // At index 100 the asked word is beyond the 50 places, so it uses none of them and indexes 0 to
  // 49 are all listed.
  EXPECT_EQ(listed_words(later.value()), std::vector<std::string>(all.begin(), all.begin() + 50));
}

TEST(RabeteBaDictionary, StopsAtTwoHundred) {
  // Five values of 720 anagrams each, all sharing ا with the word: 50 per value would give 250.
  const auto dictionary = dictionary_of(test::permutations_of(U"ابجدهو") + test::permutations_of(U"ابجدهز") +
                                        test::permutations_of(U"ابجدهح") + test::permutations_of(U"ابجدهط") +
                                        test::permutations_of(U"ابجدوی"));
  // The whole input is one word here, unlike in rabete_do_kalame, which splits at spaces: the
  // letters add up to 21. The stored values are 21, 22, 23, 24 and 26, and the total limit is
  // reached before the last can fill its 50 places. The closing line still follows and gives the
  // number listed.
  const Result<std::string> outcome = rabete_ba_dictionary(*dictionary, "ا ب ج د ه و");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(listed_words(outcome.value()).size(), 200u);
  EXPECT_TRUE(outcome.value().ends_with("\n\nمجموع: 200 واژه مرتبط\n"));
}

TEST(RabeteBaDictionary, RejectsValueZeroAndCopesWithAnEmptyDictionary) {
  const auto dictionary = dictionary_of(test::fixture("features/rabete/words.txt"));
  for (const char* word : {"", "   ", "۱۲۳", "abc"})
    EXPECT_EQ(rabete_ba_dictionary(*dictionary, word).error(), "واژه نامعتبر");

  const auto empty = dictionary_of("");
  const Result<std::string> outcome = rabete_ba_dictionary(*empty, "محمد");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.value(), "━━━ روابط «محمد» (کبیر 92) با کل دیکشنری ━━━\n\n\nمجموع: 0 واژه مرتبط\n");
}

}  // namespace
}  // namespace velmora
