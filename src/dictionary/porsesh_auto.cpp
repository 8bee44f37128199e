// Automatic answering: linear scans of the method letters, best answers, the letter bag, anagrams, sentence.
#include "dictionary/porsesh_auto.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/displayed_word.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/porsesh.hpp"
#include "reports/report_writer.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Answers a question by finding dictionary words in the letters that the question methods extract
// from it. porsesh_auto scans each method's letters with linear_scan and merges the hits into one
// ranking of best answers. It then pools the letters of all methods into a letter bag, from which
// bag_words draws the anagrams and a greedy sentence. The scan needs letters to be adjacent and in
// order, while the bag looks at counts alone. Words travel between the steps as ids, which are
// valid just for the word set they came from.
constexpr std::size_t kMinScanLength = 3;
constexpr std::size_t kMaxScanLength = 7;
constexpr std::size_t kMinAnagramLength = 3;
constexpr std::size_t kMaxAnagramLength = 8;
constexpr std::size_t kMinSentenceLength = 2;
constexpr std::size_t kMaxSentenceLength = 12;

bool is_base_letter(char32_t c) { return order_position(c, LetterOrder::abjad).has_value(); }

// The bag widened to 32 counters: slot 28 stands for every letter outside the 28 and always holds 0.
constexpr std::size_t kOtherSlot = 28;
using Counters = std::array<std::uint8_t, 32>;

Counters widened(const LetterBag& bag) {
  Counters counters{};
  std::copy(bag.begin(), bag.end(), counters.begin());
  return counters;
}

bool is_empty(const Counters& counters) {
  return std::all_of(counters.begin(), counters.end(), [](std::uint8_t n) { return n == 0; });
}

// A character outside the 28 letters lands on the slot that stays 0, so fits refuses it without a
// separate test.
std::size_t slot_of(char32_t c) { return order_position(c, LetterOrder::abjad).value_or(kOtherSlot); }

// Counts the word's letters into `counts` and stops at the first one the bag cannot give: most words
// of a large list fail within a few letters. Counts never pass the bag's, so they cannot overflow.
bool fits(std::u32string_view letters, const Counters& bag, Counters& counts) {
  // Cleared on entry, so callers can reuse one buffer. After a false return it holds a partial
  // count and must not be used.
  counts = Counters{};
  for (char32_t c : letters) {
    const std::size_t slot = slot_of(c);
    // Tested before counting: with one copy of a letter in the bag, the first use passes (0
    // against 1) and the second fails (1 against 1).
    if (counts[slot] >= bag[slot]) return false;
    ++counts[slot];
  }
  return true;
}

// The hits in score order with each word once, at most `limit`; the stable sort keeps ties in the
// order they were met, so the first occurrence of a word is also its earliest find.
template <typename Hit, typename WordOf>
void rank_hits(std::vector<Hit>& hits, std::size_t limit, WordOf word_of) {
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
  std::vector<Hit> kept;
  kept.reserve(std::min(limit, hits.size()));
  for (const Hit& hit : hits) {
    if (kept.size() == limit) break;
    // Searches the whole kept list, not just its last entry, because repeats of a word can be
    // separated by other words of equal score. The list never exceeds `limit`, so the search stays
    // short.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Hit& k) { return word_of(k) == word_of(hit); });
    if (!seen) kept.push_back(hit);
  }
  hits = std::move(kept);
}

// `method` is a view, so the text it points at must outlive the merged list.
struct MergedHit {
  std::uint32_t word;
  std::uint32_t score;
  std::string_view method;
};

}  // namespace

std::vector<AutoHit> linear_scan(const WordSet& words, std::u32string_view raw_letters) {
  std::vector<AutoHit> hits;
  if (words.empty()) return hits;
  std::string run_bytes;  // every base letter is two bytes of UTF-8, so letter i starts at byte 2i
  // The loop has no step of its own: the body moves `begin` past one foreign character or to the
  // end of a run. A word is never matched across such a character.
  for (std::size_t begin = 0; begin < raw_letters.size();) {
    if (!is_base_letter(raw_letters[begin])) {
      ++begin;
      continue;
    }
    std::size_t end = begin;
    while (end < raw_letters.size() && is_base_letter(raw_letters[end])) ++end;
    const std::size_t run_length = end - begin;
    if (run_length >= kMinScanLength) {
      run_bytes = to_utf8(raw_letters.substr(begin, run_length));
      // Tries each stretch of 3 to 7 letters. A run of 5 gives lengths 3 to 5 from the first
      // letter, 3 and 4 from the second and 3 from the third, so 6 lookups.
      for (std::size_t start = 0; start + kMinScanLength <= run_length; ++start) {
        const std::size_t longest = std::min(kMaxScanLength, run_length - start);
        for (std::size_t length = kMinScanLength; length <= longest; ++length) {
          // Slices the run encoded once above instead of encoding each stretch: start 1 and length
          // 3 take 6 bytes from byte 2.
          const auto id = words.find(std::string_view(run_bytes).substr(start * 2, length * 2));
          if (!id) continue;
          const Word word = words[*id];
          // The score depends on the word alone, so the same word found at several places scores
          // the same and rank_hits can drop the repeats.
          hits.push_back(AutoHit{*id, word.kabir * static_cast<std::uint32_t>(word.letters.size())});
        }
      }
    }
    begin = end;
  }
  rank_hits(hits, AUTO_METHOD_HIT_LIMIT, [](const AutoHit& h) { return h.word; });
  return hits;
}

LetterBag letter_bag(std::u32string_view text) {
  LetterBag bag{};
  for (char32_t c : text) {
    const auto index = order_position(c, LetterOrder::abjad);
    // Wrapping from 255 to 0 would make the most frequent letter look absent from the bag.
    if (index && bag[*index] < 255) ++bag[*index];
  }
  return bag;
}

// An empty word counts as buildable from any bag, since it has no letter to refuse.
bool buildable(std::u32string_view letters, const LetterBag& bag) {
  Counters counts;
  return fits(letters, widened(bag), counts);
}

BagWords bag_words(const WordSet& words, const LetterBag& bag) {
  // Bucketing by length gives the stable longest-first order in one pass. The word set holds each
  // word once, so the lists have no adjacent duplicates to remove.
  std::array<std::vector<std::uint32_t>, kMaxSentenceLength + 1> by_length;
  const Counters full = widened(bag);
  std::uint32_t missing = WordSet::OTHER_LETTER_BIT;  // letters the bag cannot give at all
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    if (full[slot] == 0) missing |= 1u << slot;
  }
  Counters counts;
  if (!is_empty(full)) {
    // The masks turn away nearly every word of the list before any is looked up.
    words.for_each_without_letters(missing, [&](std::uint32_t id) {
      const Word word = words[id];
      const std::size_t length = word.letters.size();
      if (length < kMinSentenceLength || length > kMaxSentenceLength) return;
      if (fits(word.letters, full, counts)) by_length[length].push_back(id);
    });
  }

  BagWords result;
  for (std::size_t length = kMaxAnagramLength; length >= kMinAnagramLength; --length) {
    result.anagrams.insert(result.anagrams.end(), by_length[length].begin(), by_length[length].end());
  }

  // One walk, never restarted: a word passed over stays passed over.
  Counters left = full;
  for (std::size_t length = kMaxSentenceLength; length >= kMinSentenceLength && !is_empty(left); --length) {
    for (const std::uint32_t id : by_length[length]) {
      if (!fits(words[id].letters, left, counts)) continue;
      for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint8_t>(left[i] - counts[i]);
      result.sentence.push_back(id);
      if (is_empty(left)) break;
    }
  }
  return result;
}

std::string porsesh_auto(const Dictionary& dictionary, std::string_view input) {
  if (trim_view(input).empty()) return {};
  const std::u32string question = normalize_text(input);
  if (question.empty()) return {};

  const WordSet& words = dictionary.words;
  const auto methods = question_methods(question);
  std::array<std::u32string, 6> raw_letters;
  std::array<std::vector<AutoHit>, 6> method_hits;
  std::vector<MergedHit> merged;
  std::u32string all_letters;
  for (std::size_t i = 0; i < methods.size(); ++i) {
    raw_letters[i] = joined_fragments(methods[i]);
    method_hits[i] = linear_scan(words, raw_letters[i]);
    for (const AutoHit& hit : method_hits[i]) merged.push_back(MergedHit{hit.word, hit.score, methods[i].name});
    if (i) all_letters += U' ';
    all_letters += raw_letters[i];
  }
  rank_hits(merged, AUTO_BEST_LIMIT, [](const MergedHit& h) { return h.word; });

  ReportWriter w;
  w.banner("🔮 پرسش و پاسخ خودکار");
  w.linef("سؤال: {}", input);
  w.linef("جمع کبیر سؤال: {}", word_value(question, AbjadSystem::kabir));
  w.empty_line();

  w.subsection("🏆 محتمل\u200cترین پاسخ");
  if (merged.empty()) w.line("(هیچ کلمه معناداری یافت نشد)");
  for (std::size_t rank = 0; rank < merged.size(); ++rank) {
    const MergedHit& hit = merged[rank];
    w.linef("{}. {}  (امتیاز: {}، روش: {})", rank + 1, displayed(words[hit.word]), hit.score, hit.method);
  }
  w.empty_line();

  w.subsection("📋 جزئیات هر روش");
  for (std::size_t i = 0; i < methods.size(); ++i) {
    w.empty_line();
    w.linef("▸ روش {}:", methods[i].name);
    w.linef("  حروف خام: {}", to_utf8(std::u32string_view(raw_letters[i]).substr(0, 100)));
    if (method_hits[i].empty()) {
      w.line("  → کلمه معناداری یافت نشد");
      continue;
    }
    w.line("  → کلمات یافت\u200cشده (اسکن خطی):");
    const std::size_t shown = std::min(method_hits[i].size(), AUTO_METHOD_SHOWN_HITS);
    for (std::size_t h = 0; h < shown; ++h) {
      w.linef("     • {}  (امتیاز: {})", displayed(words[method_hits[i][h].word]), method_hits[i][h].score);
    }
  }

  const BagWords found = bag_words(words, letter_bag(all_letters));
  w.phase_title("🧩 واژه\u200cسازی از کیسه\u200cی حروف (آنگرام)");
  w.linef("از کل حروف تولید\u200cشده، {} واژه قابل ساخت (نمایش {} تای برتر):", found.anagrams.size(),
          persian_digits(AUTO_ANAGRAM_SHOWN));
  w.empty_line();
  if (found.anagrams.empty()) w.line("  (هیچ واژه\u200cای قابل ساخت نیست)");
  const std::size_t shown = std::min(found.anagrams.size(), AUTO_ANAGRAM_SHOWN);
  for (std::size_t rank = 0; rank < shown; ++rank) {
    const Word word = words[found.anagrams[rank]];
    w.linef("  {}. {}  (کبیر={})", rank + 1, displayed(word), word.kabir);
  }

  w.phase_title("🧵 تلاش برای ساخت جمله (حریصانه)");
  if (found.sentence.empty()) {
    w.line("(واژه\u200cای برای ساخت جمله یافت نشد)");
    return std::move(w).take();
  }
  w.line("واژه\u200cهای انتخابی به\u200cترتیب:");
  std::string sentence;
  for (std::size_t rank = 0; rank < found.sentence.size(); ++rank) {
    const Word word = words[found.sentence[rank]];
    w.linef("  {}. {}  (کبیر={})", rank + 1, displayed(word), word.kabir);
    if (rank) sentence += ' ';
    word.append_display(sentence);
  }
  w.empty_line();
  w.line("جمله\u200cی پیشنهادی:");
  w.linef("  {}", sentence);
  return std::move(w).take();
}

}  // namespace velmora
