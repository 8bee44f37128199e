// Meet in the middle over the words grouped by value: a set of words is counted a group at a time, never word
// by word, and only the page asked for is spelled out.
#include "dictionary/chronogram_compose.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "chronogram/year_range.hpp"
#include "chronogram/year_reading.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

using nlohmann::json;

// Upper bound of a word's value in the index. It sizes the slot table, so a value above it must be
// turned away before it becomes a slot number.
constexpr std::uint32_t MAX_VALUE = static_cast<std::uint32_t>(CHRONOGRAM_MAX_YEAR);

// A slot is a value and whether its words are common: slot = value * 2 + (rare ? 1 : 0). Each slot holds
// its words in the list's order.
class ComposeIndex {
 public:
  // `left_out`: words no phrase may hold (those of the phrase the user wants in every one).
  ComposeIndex(const Dictionary& dictionary, const CompiledRules& compiled,
               const std::vector<std::uint32_t>& left_out) {
    const bool standard = compiled.letters() == LetterSet::all && compiled.rules().same_rules(default_rules());
    std::vector<std::uint32_t> slot_of(dictionary.word_count(), NO_SLOT);
    begin_.assign(SLOTS + 1, 0);
    // Under other rules a word with ء ؤ ئ ة is read in the list's own spelling, as the value search reads it.
    dictionary.for_each_rule_spelling([&](const Word& word, std::u32string_view spelling) {
      const std::uint64_t value = standard ? word.kabir : compiled.total(spelling);
      if (value == 0 || value > MAX_VALUE) return;
      if (std::find(left_out.begin(), left_out.end(), word.id) != left_out.end()) return;
      const std::uint32_t slot = static_cast<std::uint32_t>(value) * 2 + (dictionary.common.holds(word.id) ? 0 : 1);
      slot_of[word.id] = slot;
      ++begin_[slot + 1];
    });
    for (std::size_t s = 0; s < SLOTS; ++s) begin_[s + 1] += begin_[s];
    ids_.resize(begin_[SLOTS]);
    std::vector<std::uint32_t> fill(begin_.begin(), begin_.end() - 1);
    for (std::uint32_t id = 0; id < slot_of.size(); ++id)
      if (slot_of[id] != NO_SLOT) ids_[fill[slot_of[id]]++] = id;
    for (std::uint32_t v = 1; v <= MAX_VALUE; ++v)
      if (count(v) > 0) present_.push_back(v);
  }

  std::uint64_t size(std::uint32_t slot) const { return begin_[slot + 1] - begin_[slot]; }
  std::uint32_t id(std::uint32_t slot, std::uint64_t i) const { return ids_[begin_[slot] + i]; }
  std::uint64_t count(std::uint32_t value) const {
    return value > MAX_VALUE ? 0 : size(value * 2) + size(value * 2 + 1);
  }
  std::uint64_t count_common(std::uint32_t value) const { return value > MAX_VALUE ? 0 : size(value * 2); }
  const std::vector<std::uint32_t>& present() const { return present_; }

 private:
  static constexpr std::uint32_t NO_SLOT = ~0u;
  static constexpr std::size_t SLOTS = (MAX_VALUE + 1) * 2;
  std::vector<std::uint32_t> begin_;
  std::vector<std::uint32_t> ids_;
  std::vector<std::uint32_t> present_;
};

// Building an index reads every word once; a page of phrases after the first should not.
std::shared_ptr<const ComposeIndex> index_for(const std::shared_ptr<const Dictionary>& dictionary,
                                              const CompiledRules& rules, const std::vector<std::uint32_t>& left_out) {
  // Known by the rules' content: two sets of one name and stamp may count differently.
  struct Entry {
    std::weak_ptr<const Dictionary> dictionary;
    std::string content;
    std::shared_ptr<const ComposeIndex> index;
  };
  static std::mutex mutex;
  static std::array<Entry, 4> entries;
  static std::size_t next = 0;
  std::string content = rules.rules().content() + LETTER_SET_KEYS[static_cast<std::size_t>(rules.letters())].data();
  for (const std::uint32_t id : left_out) content += ';' + std::to_string(id);
  {
    const std::lock_guard lock(mutex);
    for (const Entry& e : entries)
      if (e.index && e.content == content && e.dictionary.lock() == dictionary) return e.index;
  }
  auto index = std::make_shared<const ComposeIndex>(*dictionary, rules, left_out);
  const std::lock_guard lock(mutex);
  entries[next] = {dictionary, content, index};
  next = (next + 1) % entries.size();
  return index;
}

// The words of a text, split at white space.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (const std::string_view word = trim_view(text.substr(at, end - at)); !word.empty()) words.push_back(word);
    at = end + 1;
  }
  return words;
}

// Binomial coefficient for k from 1 to 3; any other k is computed as 3. Each division is exact in
// this order: for n = 5 and k = 3, 5 * 4 / 2 = 10, then 10 * 3 / 3 = 10.
std::uint64_t choose(std::uint64_t n, std::uint32_t k) {
  switch (k) {
    case 1: return n;
    case 2: return n < 2 ? 0 : n * (n - 1) / 2;
    default: return n < 3 ? 0 : n * (n - 1) / 2 * (n - 2) / 3;
  }
}

// How many sets of `words` distinct words sum to `target`, a value group at a time; of the common words
// alone, or of the whole list.
std::uint64_t count_sets(const ComposeIndex& index, std::uint32_t target, std::uint32_t words, bool common_only) {
  const auto count = [&](std::uint32_t value) { return common_only ? index.count_common(value) : index.count(value); };
  if (words == 1) return count(target);
  std::uint64_t total = 0;
  if (words == 2) {
    for (std::uint32_t v : index.present()) {
      if (2 * v > target) break;
      total += 2 * v == target ? choose(count(v), 2) : count(v) * count(target - v);
    }
    return total;
  }
  const std::vector<std::uint32_t>& present = index.present();
  for (std::size_t i = 0; i < present.size() && 3 * present[i] <= target; ++i) {
    const std::uint32_t a = present[i];
    for (std::size_t j = i; j < present.size() && a + 2 * present[j] <= target; ++j) {
      const std::uint32_t b = present[j];
      const std::uint32_t c = target - a - b;
      const std::uint64_t nc = count(c);
      if (nc == 0) continue;
      if (a == b && b == c)
        total += choose(count(a), 3);
      else if (a == b)
        total += choose(count(a), 2) * nc;
      else if (b == c)
        total += count(a) * choose(nc, 2);
      else
        total += count(a) * count(b) * nc;
    }
  }
  return total;
}

// The i-th (from 0) set of m of the first n positions, in lexical order.
void unrank(std::uint64_t n, std::uint32_t m, std::uint64_t i, std::uint64_t first, std::vector<std::uint64_t>& out) {
  // Needs i < choose(n, m). `first` is added to the positions, since each recursion numbers what
  // remains from 0.
  if (m == 1) {
    out.push_back(first + i);
    return;
  }
  for (std::uint64_t lead = 0; lead < n; ++lead) {
    // Sets that begin with this lead. For n = 4, m = 2, i = 4: lead 0 has 3 sets, leaving i = 1;
    // lead 1 has 2, so it is taken, and the last step adds 2 + 1, giving {1, 3}.
    const std::uint64_t after = choose(n - lead - 1, m - 1);
    if (i < after) {
      out.push_back(first + lead);
      unrank(n - lead - 1, m - 1, i, first + lead + 1, out);
      return;
    }
    i -= after;
  }
}

struct Part {
  std::uint32_t slot;
  std::uint32_t times;
};

// Walks the slot sequences s1 <= s2 <= ... of one rarity tier in the answer's order, skipping whole blocks
// until the page starts.
class PageWalker {
 public:
  PageWalker(const ComposeIndex& index, const Dictionary& dictionary, std::uint32_t words, std::uint64_t skip,
             std::uint32_t limit, json& phrases)
      : index_(index), dictionary_(dictionary), words_(words), skip_(skip), limit_(limit), phrases_(phrases) {}

  // False once the page is full.
  bool tier(std::uint32_t target, std::uint32_t rare) {
    rare_ = rare;
    return walk(0, target, 0, 0);
  }

 private:
  bool walk(std::uint32_t depth, std::uint32_t remaining, std::uint32_t min_slot, std::uint32_t rare_so_far) {
    const std::uint32_t left = words_ - depth;
    // Prunes branches that already have too many rare words, or could not reach the tier's number
    // even if all the words left were rare.
    if (rare_so_far > rare_ || rare_so_far + left < rare_) return true;
    if (left == 1) {
      // The last value is forced by the sum; this check keeps its slot inside the index.
      if (remaining > MAX_VALUE) return true;
      for (std::uint32_t kind = 0; kind < 2; ++kind) {
        const std::uint32_t slot = remaining * 2 + kind;
        if (slot < min_slot || rare_so_far + kind != rare_) continue;
        chosen_[depth] = slot;
        // The slot may be empty, or hold fewer words than are asked of it; the block's size is
        // then 0 and it passes without effect.
        if (!block()) return false;
      }
      return true;
    }
    const std::vector<std::uint32_t>& present = index_.present();
    // Values do not decrease along the sequence, so this one cannot exceed an equal share of what
    // remains: with 100 left for 3 words, at most 33. Going down from there puts evenly split sums
    // first.
    const std::uint32_t highest = remaining / left;
    auto it = std::upper_bound(present.begin(), present.end(), highest);
    while (it != present.begin()) {
      const std::uint32_t v = *--it;
      // Even the rare slot of v falls below the minimum, and the values still to come are smaller.
      if (v * 2 + 1 < min_slot) break;
      for (std::uint32_t kind = 0; kind < 2; ++kind) {
        const std::uint32_t slot = v * 2 + kind;
        if (slot < min_slot || index_.size(slot) == 0) continue;
        chosen_[depth] = slot;
        if (!walk(depth + 1, remaining - v, slot, rare_so_far + kind)) return false;
      }
    }
    return true;
  }

  bool block() {
    std::array<Part, COMPOSE_MAX_WORDS> parts{};
    std::size_t n = 0;
    for (std::uint32_t d = 0; d < words_; ++d) {
      if (n > 0 && parts[n - 1].slot == chosen_[d])
        ++parts[n - 1].times;
      else
        parts[n++] = {chosen_[d], 1};
    }
    std::uint64_t size = 1;
    for (std::size_t p = 0; p < n; ++p) size *= choose(index_.size(parts[p].slot), parts[p].times);
    if (size <= skip_) {
      skip_ -= size;
      return true;
    }
    for (std::uint64_t r = skip_; r < size; ++r) {
      if (phrases_.size() >= limit_) return false;
      phrases_.push_back(phrase(parts, n, r));
    }
    skip_ = 0;
    return phrases_.size() < limit_;
  }

  json phrase(const std::array<Part, COMPOSE_MAX_WORDS>& parts, std::size_t n, std::uint64_t r) const {
    std::array<std::uint64_t, COMPOSE_MAX_WORDS> digit{};
    for (std::size_t p = n; p-- > 0;) {
      const std::uint64_t radix = choose(index_.size(parts[p].slot), parts[p].times);
      digit[p] = r % radix;
      r /= radix;
    }
    json words = json::array();
    std::string text;
    std::uint32_t common = 0;
    std::vector<std::uint64_t> picked;
    for (std::size_t p = 0; p < n; ++p) {
      picked.clear();
      unrank(index_.size(parts[p].slot), parts[p].times, digit[p], 0, picked);
      for (std::uint64_t i : picked) {
        const Word word = dictionary_.words[index_.id(parts[p].slot, i)];
        const bool is_common = parts[p].slot % 2 == 0;
        std::string shown = dictionary_.as_listed(word);
        if (!text.empty()) text += ' ';
        text += shown;
        words.push_back({{"text", std::move(shown)}, {"value", parts[p].slot / 2}, {"common", is_common}});
        common += is_common;
      }
    }
    return {{"text", std::move(text)}, {"words", std::move(words)}, {"common", common}};
  }

  const ComposeIndex& index_;
  const Dictionary& dictionary_;
  std::uint32_t words_;
  std::uint64_t skip_;
  std::uint32_t limit_;
  json& phrases_;
  std::uint32_t rare_ = 0;
  std::array<std::uint32_t, COMPOSE_MAX_WORDS> chosen_{};
};

}  // namespace

Result<nlohmann::json> compose_chronograms(std::shared_ptr<const Dictionary> dictionary, const CompiledRules& rules,
                                           const ComposeRequest& request) {
  if (request.words < 1 || request.words > COMPOSE_MAX_WORDS)
    return failure(ErrorCode::invalid_input,
                   "شمار واژه‌های عبارت باید ۱، ۲ یا ۳ باشد.");
  if (request.limit < 1 || request.limit > COMPOSE_MAX_LIMIT)
    return failure(ErrorCode::invalid_input, "اندازهٔ هر صفحه باید از ۱ تا ۱۰۰۰ عبارت باشد.");
  const std::string_view must = trim_view(request.must_include);
  const std::u32string must_letters = decode_utf8(must);
  if (must_letters.size() > COMPOSE_MUST_LETTERS)
    return failure(ErrorCode::too_large,
                   fmt::format("واژهٔ بایسته بلندتر از {} نویسه است؛ بخشی از عبارت را بنویس که در همه بیاید.",
                               persian_digits(COMPOSE_MUST_LETTERS)));
  const std::uint64_t must_value = must.empty() ? 0 : rules.total(decode_utf8(must));
  if (!must.empty() && must_value == 0)
    return failure(ErrorCode::invalid_input, fmt::format("در «{}» حرفی با ارزش ابجد نیست.", must));
  if (must_value >= static_cast<std::uint64_t>(request.year))
    return failure(
        ErrorCode::invalid_input,
        fmt::format("ارزش «{}» از سال کم نمی‌شود: باید کمتر از خود سال باشد.",
                    must));
  const auto target = static_cast<std::uint32_t>(request.year - static_cast<std::int64_t>(must_value));

  // A word of the list that the wanted phrase already holds is never paired with it again.
  std::vector<std::uint32_t> left_out;
  for (const std::string_view word : words_of(must))
    if (const auto id = dictionary->words.find(to_utf8(normalize_text(word)))) left_out.push_back(*id);
  const std::shared_ptr<const ComposeIndex> index = index_for(dictionary, rules, left_out);
  const std::uint64_t common = count_sets(*index, target, request.words, true);
  const std::uint64_t all = count_sets(*index, target, request.words, false);
  const std::uint64_t total = request.common_only ? common : all;
  json phrases = json::array();
  if (request.offset < total) {
    PageWalker walker(*index, *dictionary, request.words, request.offset, request.limit, phrases);
    const std::uint32_t rarest = request.common_only ? 0 : request.words;
    for (std::uint32_t rare = 0; rare <= rarest && walker.tier(target, rare); ++rare) {
    }
  }
  json out{{"stamp", rules.rules().stamp()},
           {"letters", LETTER_SET_KEYS[static_cast<std::size_t>(rules.letters())]},
           {"list", request.common_only ? "common" : "all"},
           {"year", request.year},
           {"target", target},
           {"words", request.words},
           {"total", total},
           {"totals", {{"common", common}, {"all", all}}},
           {"exact", true},
           {"offset", request.offset},
           {"phrases", std::move(phrases)}};
  if (!must.empty()) out["mustInclude"] = {{"text", must}, {"value", must_value}};
  return out;
}

Result<nlohmann::json> compose_chronograms_read_in(std::shared_ptr<const Dictionary> dictionary,
                                                   const CompiledRules& rules, const ComposeRequest& request,
                                                   CalendarKind calendar) {
  Result<nlohmann::json> composed = compose_chronograms(std::move(dictionary), rules, request);
  if (!composed) return composed.failure();
  Result<nlohmann::json> reading = year_reading(request.year, calendar);
  if (!reading) return reading.failure();
  composed.value()["reading"] = std::move(reading).value();
  return composed;
}

}  // namespace velmora
