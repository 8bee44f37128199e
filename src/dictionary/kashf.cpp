// Exploration reports over the abjad index; buckets are met in ascending value, the store's fixed order.
#include "dictionary/kashf.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "reports/report_writer.hpp"
#include "support/decimal.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

// Builds one text report per exploration action, and kashf_dispatcher picks the builder. The
// actions that explore a word normalise the input and fetch its group from the abjad index by
// kabir value. The ones that take a number read it through kashf_count or kashf_centre, which fall
// back instead of failing. The rest walk the whole index and ignore the input. The dictionary is
// passed as const and nothing is kept between calls, but several reports depend on the index
// listing its groups by ascending value.
constexpr std::uint64_t kDefaultCount = 20;
constexpr std::uint32_t kClusterRadius = 5;
constexpr std::size_t kKalameShown = 30;
constexpr std::size_t kHamShown = 200;
constexpr std::size_t kTakKept = 200;
constexpr std::string_view kInvalidWord = "واژه نامعتبر.";

// "• word", a line of a list of words.
void write_listed(ReportWriter& report, const Word& word, std::string_view bullet = "• ") {
  report.line_by([&](std::string& text) {
    text += bullet;
    word.append_display(text);
  });
}

std::string amar(const Dictionary& dictionary) {
  if (dictionary.words.empty()) return "دیکشنری خالی است.";
  const AbjadIndex& index = dictionary.abjad_index;
  const std::size_t buckets = index.group_count();

  const std::size_t largest = index.largest_group();
  const std::size_t largest_size = buckets == 0 ? 0 : index.group(largest).words.size();
  const double average =
      buckets == 0 ? 0.0 : static_cast<double>(dictionary.words.size()) / static_cast<double>(buckets);

  // A list of words that all have value 0 has no buckets: the value lines then show "—".
  const auto value_or_none = [&](std::size_t i) {
    return buckets == 0 ? std::string(NO_VALUE) : std::to_string(index.group(i).value);
  };

  ReportWriter report;
  report.phase_title_without_gap("آمار کلی دیکشنری");
  report.linef("تعداد واژه\u200cها: {}", dictionary.words.size());
  report.linef("تعداد گروه\u200cهای عددی: {}", buckets);
  report.linef("کمینه مقدار ابجد: {}", value_or_none(0));
  report.linef("بیشینه مقدار ابجد: {}", value_or_none(buckets == 0 ? 0 : buckets - 1));
  report.linef("میانگین اندازه گروه: {:.2f}", average);
  report.linef("بزرگ\u200cترین گروه: مقدار {} با {} واژه", value_or_none(largest), largest_size);
  return std::move(report).take();
}

std::string kalame(const Dictionary& dictionary, std::string_view input) {
  const std::u32string letters = normalize_text(input);
  if (letters.empty()) return std::string(kInvalidWord);
  const std::string self = to_utf8(letters);
  const std::uint32_t kabir = word_value(letters, AbjadSystem::kabir);

  ReportWriter report;
  report.phase_title_without_gap(fmt::format("کاوش «{}»", self));
  report.linef("کبیر: {}", kabir);
  report.linef("وضعی: {}", word_value(letters, AbjadSystem::vazi));
  report.empty_line();

  const WordList bucket = dictionary.abjad_index.words_of(kabir);
  if (bucket.empty()) return std::move(report).take();
  report.linef("هم\u200cارزش\u200cهای کبیر: {} واژه", bucket.size());
  std::vector<Word> sorted(bucket.begin(), bucket.end());
  const auto cut = sorted.begin() + static_cast<std::ptrdiff_t>(std::min(sorted.size(), kKalameShown));
  std::partial_sort(sorted.begin(), cut, sorted.end(), text_order);
  // The word itself still takes one of the places it is left out of.
  for (auto it = sorted.begin(); it != cut; ++it) {
    if (it->text != self) write_listed(report, *it, "  • ");
  }
  if (bucket.size() > kKalameShown) {
    report.linef("  {} و {} واژه دیگر", ELLIPSIS, bucket.size() - kKalameShown);
  }
  return std::move(report).take();
}

std::string ham(const Dictionary& dictionary, std::string_view input) {
  const std::u32string letters = normalize_text(input);
  const std::uint32_t kabir = word_value(letters, AbjadSystem::kabir);
  if (letters.empty() || kabir == 0) return std::string(kInvalidWord);
  const WordList bucket = dictionary.abjad_index.words_of(kabir);
  if (bucket.empty()) return fmt::format("برای مقدار {} واژه\u200cای نیست.", kabir);

  ReportWriter report;
  report.phase_title_without_gap(fmt::format("هم\u200cارزش\u200cهای «{}» (کبیر {})", to_utf8(letters), kabir));
  report.linef("تعداد: {}", bucket.size());
  report.empty_line();
  for (std::size_t i = 0; i < std::min(bucket.size(), kHamShown); ++i) write_listed(report, bucket[i]);
  if (bucket.size() > kHamShown) {
    report.empty_line();
    report.linef("{} و {} واژه دیگر", ELLIPSIS, bucket.size() - kHamShown);
  }
  return std::move(report).take();
}

std::string top(const Dictionary& dictionary, std::string_view input) {
  const std::uint64_t count = kashf_count(input);
  const AbjadIndex& index = dictionary.abjad_index;
  std::vector<std::pair<std::uint32_t, std::size_t>> sizes;
  sizes.reserve(index.group_count());
  for (std::size_t i = 0; i < index.group_count(); ++i) {
    const ValueGroup group = index.group(i);
    sizes.emplace_back(group.value, group.words.size());
  }
  // The minimum is taken in 64 bits before the cast, so a huge requested count is cut to the
  // number of groups and cannot be truncated. The title still shows the count as requested.
  const std::size_t shown = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizes.size()));
  // Stability matters: the pairs were collected by ascending value, so values with equally many
  // words stay in that order.
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

  ReportWriter report;
  report.phase_title_without_gap(fmt::format("{} مقدار پرتراکم", count));
  for (std::size_t i = 0; i < shown; ++i) report.linef("مقدار {}: {} واژه", sizes[i].first, sizes[i].second);
  return std::move(report).take();
}

std::string tak(const Dictionary& dictionary) {
  const WordList singles = dictionary.abjad_index.lone_words();
  std::vector<Word> kept(singles.begin(),
                         singles.begin() + static_cast<std::ptrdiff_t>(std::min(singles.size(), kTakKept)));
  std::sort(kept.begin(), kept.end(), text_order);

  ReportWriter report;
  report.phase_title_without_gap("واژه\u200cهای تک\u200cافتاده (مقدار ابجد یکتا)");
  for (const Word& word : kept) write_listed(report, word);
  report.empty_line();
  report.linef("جمع: {} واژه", singles.size());
  return std::move(report).take();
}

std::string khoshe(const Dictionary& dictionary, std::string_view input) {
  const std::uint32_t centre = kashf_centre(input);
  // Both ends are clamped because unsigned arithmetic would wrap. Centre 3 gives the range 0 to 8;
  // an unclamped 3 - 5 would become a huge lower bound and find nothing.
  const std::uint32_t low = centre < kClusterRadius ? 0 : centre - kClusterRadius;
  const std::uint32_t high = centre > std::numeric_limits<std::uint32_t>::max() - kClusterRadius
                                 ? std::numeric_limits<std::uint32_t>::max()
                                 : centre + kClusterRadius;

  const AbjadIndex& index = dictionary.abjad_index;
  // Groups ascend by value: find the first one in range, then walk until the range ends.
  std::size_t first = 0;
  std::size_t last = index.group_count();
  // Groups before `first` are below `low`, and groups from `last` on are not. The loop ends where
  // the two meet, which is group_count() when no group reaches `low`.
  while (first < last) {
    const std::size_t middle = first + (last - first) / 2;
    if (index.group(middle).value < low) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  std::vector<std::pair<std::uint32_t, std::size_t>> members;
  std::size_t total = 0;
  // The index is tested before the group is read, since `first` may already be one past the last
  // group.
  for (std::size_t i = first; i < index.group_count() && index.group(i).value <= high; ++i) {
    const ValueGroup group = index.group(i);
    members.emplace_back(group.value, group.words.size());
    total += group.words.size();
  }

  ReportWriter report;
  report.phase_title_without_gap(fmt::format("خوشه حول {} (±{})", centre, kClusterRadius));
  report.linef("تعداد واژه\u200cها: {}", total);
  report.empty_line();
  for (const auto& [value, size] : members) report.linef("مقدار {}: {} واژه", value, size);
  return std::move(report).take();
}

}  // namespace

std::uint64_t kashf_count(std::string_view input) {
  return parse_decimal(input, std::numeric_limits<std::uint64_t>::max()).value_or(kDefaultCount);
}

std::uint32_t kashf_centre(std::string_view input) {
  // An unreadable centre becomes 0, so khoshe then reports the values from 0 to 5.
  return static_cast<std::uint32_t>(parse_decimal(input, std::numeric_limits<std::uint32_t>::max()).value_or(0));
}

std::string kashf_dispatcher(const Dictionary& dictionary, KashfAction action, std::string_view input) {
  switch (action) {
    case KashfAction::amar: return amar(dictionary);
    case KashfAction::kalame: return kalame(dictionary, input);
    case KashfAction::ham: return ham(dictionary, input);
    case KashfAction::top: return top(dictionary, input);
    case KashfAction::tak: return tak(dictionary);
    case KashfAction::khoshe: return khoshe(dictionary, input);
  }
  // Reached just for a value outside the enumerators, which gives an empty report. With no default
  // case, compilers can warn when a new action is not handled.
  return {};
}

}  // namespace velmora
