// Words as the list spells them: every command that shows dictionary words shows their joiners, while
// values, order and lookups stay on the normalised words.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/ham_abjad.hpp"
#include "dictionary/kashf.hpp"
#include "dictionary/qafiye.hpp"
#include "dictionary/rabete.hpp"
#include "dictionary/search_abjad.hpp"
#include "dictionary/shared_dictionary.hpp"

namespace velmora {
namespace {

constexpr std::string_view kWeapons = "اسلحه\u200cها";
constexpr std::string_view kBooks = "کتاب\u200cها";
constexpr std::string_view kContinuing = "ادامه\u200cدادن";  // of value 110, like اسلحهها

// حاسلهاه has the letters of اسلحهها in another order: same value, another word, not in the list.
constexpr std::string_view kAnagramOfWeapons = "حاسلهاه";

const Dictionary& fixture() {
  static const auto dictionary = build_dictionary(
      DictionarySources{"اسلحه\u200cها\n"
                        "ادامه\u200cدادن\n"
                        "کتاب\u200cها\n"
                        "کتابها\n"                          // normalises like the line above, which came first
                        "\u200cخانه\u200c\u200cها\u200c\n"  // joiners at the ends and doubled join nothing
                        "سلام\n",
                        {},
                        {},
                        {}});
  return *dictionary;
}

bool has_line(const std::string& report, std::string_view line) {
  return report.find("\n" + std::string(line) + "\n") != std::string::npos;
}

TEST(DisplayForm, SearchAndEqualValuesListTheSpelledWords) {
  const Dictionary& d = fixture();
  const Word weapons = d.words[*d.words.find("اسلحهها")];
  const std::vector<std::string> found =
      search_abjad(d, weapons.kabir, 20, "", AbjadSystem::kabir, WordOrder::list, Diagnostics{});
  EXPECT_NE(std::find(found.begin(), found.end(), kWeapons), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), "اسلحهها"), found.end());

  // Sorted by the normalised words: ادامهدادن before اسلحهها.
  EXPECT_EQ(ham_abjad(d, kAnagramOfWeapons),
            (std::vector<std::string>{std::string(kContinuing), std::string(kWeapons)}));
  // A joiner typed by the user changes nothing: the word is still itself and left out.
  EXPECT_EQ(ham_abjad(d, kWeapons), std::vector<std::string>{std::string(kContinuing)});
}

TEST(DisplayForm, ExplorationReportsShowTheSpelledWords) {
  const Dictionary& d = fixture();
  const std::string ham = kashf_dispatcher(d, KashfAction::ham, kAnagramOfWeapons);
  EXPECT_TRUE(has_line(ham, "• " + std::string(kWeapons))) << ham;
  const std::string kalame = kashf_dispatcher(d, KashfAction::kalame, kAnagramOfWeapons);
  EXPECT_TRUE(has_line(kalame, "  • " + std::string(kWeapons))) << kalame;
  const std::string tak = kashf_dispatcher(d, KashfAction::tak, "");
  EXPECT_TRUE(has_line(tak, "• " + std::string(kBooks))) << tak;
  EXPECT_TRUE(has_line(tak, "• خانهها")) << tak;
}

TEST(DisplayForm, RhymesAndRelationsShowTheSpelledWords) {
  const Dictionary& d = fixture();
  const std::string rhymes = qafiye_report(d, "ها", 2, false, AbjadFilter::none);
  EXPECT_NE(rhymes.find(std::string(". ") + std::string(kWeapons) + "  (کبیر="), std::string::npos) << rhymes;
  EXPECT_NE(rhymes.find(std::string(". ") + std::string(kBooks) + "  (کبیر="), std::string::npos) << rhymes;
  EXPECT_NE(rhymes.find(". خانهها  (کبیر="), std::string::npos) << rhymes;

  const std::string relations = rabete_ba_dictionary(d, kAnagramOfWeapons).value();
  EXPECT_NE(relations.find("\n• " + std::string(kWeapons) + " ← "), std::string::npos) << relations;
}

// Synonyms come from their own file; those the word list holds are shown as the list spells them.
TEST(DisplayForm, LookupShowsListedSynonymsAsSpelled) {
  const auto d = build_dictionary(DictionarySources{"کتاب\u200cها\n", R"({"کتب": ["کتابها", "دفترها"]})", {}, {}});
  const std::string report = dict_lookup(*d, "کتب");
  EXPECT_TRUE(has_line(report, "  • کتاب\u200cها")) << report;
  EXPECT_TRUE(has_line(report, "  • دفترها")) << report;
}

}  // namespace
}  // namespace velmora
