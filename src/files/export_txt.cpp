// The combined export: every report of one input gathered into one text file named after the input.
#include "files/export_txt.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <fmt/core.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "dictionary/displayed_word.hpp"
#include "dictionary/kashf.hpp"
#include "dictionary/porsesh_auto.hpp"
#include "dictionary/qafiye.hpp"
#include "dictionary/shared_dictionary.hpp"
#include "files/file_io.hpp"
#include "files/save_text.hpp"
#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/report_writer.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SITE_NAME = VELMORA_SITE_NAME;
// Counted in code points, not bytes: 30 Persian letters take about 60 bytes in UTF-8, so with the
// seconds and ".txt" the name stays well under the usual 255-byte limit.
constexpr std::size_t kStemLimit = 30;
constexpr std::size_t kEqualValueSample = 50;
constexpr std::uint64_t kRhymeLength = 2;

const std::string DOUBLE_RULE(42, '=');
const std::string SINGLE_RULE(42, '-');

// A clock set before 1970 gives a negative count; it becomes 0 here, since the cast would turn it
// into a huge number.
std::uint64_t unix_now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

void dictionary_sections(ReportWriter& w, const Dictionary& dictionary, const std::string& text,
                         std::u32string_view letters) {
  w.line("### 3. پرسش و پاسخ خودکار");
  w.append(porsesh_auto(dictionary, text));
  w.append("\n\n");

  w.line("### 4. قافیه\u200cیاب");
  w.append(qafiye_report(dictionary, text, kRhymeLength, true, AbjadFilter::none));
  w.append("\n\n");

  w.line("### 5. تحلیل ریاضی");
  w.append(tahlil_riyazi(text));
  w.append("\n\n");

  w.line("### 6. کاوش واژه در دیکشنری");
  w.append(kashf_dispatcher(dictionary, KashfAction::kalame, text));
  w.append("\n\n");

  w.line("### 7. هم\u200cارزش\u200cهای کبیر (نمونه ۵۰)");
  const std::uint32_t value = word_value(letters, AbjadSystem::kabir);
  const WordList equal = dictionary.abjad_index.words_of(value);
  if (equal.empty()) return;
  w.linef("کبیر = {}{}تعداد = {}", value, FIELD_SEPARATOR, equal.size());
  const std::size_t sampled = std::min(equal.size(), kEqualValueSample);
  for (std::size_t i = 0; i < sampled; ++i) {
    const Word word = equal[i];
    if (word.text != text) w.linef("  - {}", displayed(word));
  }
}

}  // namespace

// Every section works on the normalized text, not on the raw input. The time is a parameter so
// that the header can show the same second as the file name.
std::string combined_report(const Dictionary* dictionary, std::string_view input, std::uint64_t unix_seconds) {
  const std::u32string letters = normalize_text(input);
  const std::string text = to_utf8(letters);

  ReportWriter w;
  w.line(DOUBLE_RULE);
  w.linef("  گزارش کامل ابجد و جفر - {}", SITE_NAME);
  w.line(DOUBLE_RULE);
  w.linef("ورودی: {}", text);
  // Code points, not bytes: a word of three Persian letters counts as 3, where text.size() would
  // give 6.
  w.linef("تعداد حروف: {}", letters.size());
  w.linef("تاریخ (unix): {}", unix_seconds);
  w.line(SINGLE_RULE);
  w.empty_line();

  w.line("### 1. محاسبه جامع (ابجد + بسط + جفر کامل)");
  w.append(calc_abjad_report(text));
  w.append("\n\n");

  w.line("### 2. جفر جامع (عدد)");
  w.append(calc_jafr(text));
  w.append("\n\n");

  if (dictionary) {
    dictionary_sections(w, *dictionary, text, letters);
  } else {
    // The analysis needs no dictionary, yet it goes with the skipped sections.
    w.line("### 3-7. (دیکشنری بارگذاری نشده — بخش\u200cهای وابسته به دیکشنری رد شد)");
  }

  w.empty_line();
  w.line(DOUBLE_RULE);
  w.linef("پایان گزارش - {}", SITE_NAME);
  w.line(DOUBLE_RULE);
  return std::move(w).take();
}

// The stem is taken from the raw input, not from the normalized text that the report shows.
std::string export_file_name(std::string_view input, std::uint64_t unix_seconds) {
  std::u32string stem;
  // The saved-text rule minus spaces and joiners: letters, digits, "-" and "_".
  for (char32_t c : decode_utf8(name_letters(input))) {
    // Only kept characters count towards the limit, as dropped spaces and joiners never reach the
    // stem. Cutting the decoded text also means that no UTF-8 sequence is split.
    if (stem.size() == kStemLimit) break;
    if (c != U' ' && c != U'\u200c') stem.push_back(c);
  }
  return fmt::format("{}_{}.txt", stem.empty() ? std::string("export") : to_utf8(stem), unix_seconds);
}

Result<std::string> export_txt(const PathResolver& paths, const Dictionary* dictionary, std::string_view input,
                               std::uint64_t unix_seconds) {
  // The report comes first, as a failing folder is only found out afterwards.
  const std::string report = combined_report(dictionary, input, unix_seconds);
  // This check must stay ahead of the dereference in the next statement; the stored reason goes
  // into the message.
  if (!paths.app_data_dir) return failure(ErrorCode::io, fmt::format("app_data_dir: {}", paths.app_data_dir_error));
  Result<fs::path> folder = make_exports_folder(*paths.app_data_dir);
  if (!folder) return folder.failure();
  // Two exports within one second can share a name (the stem keeps only 30 letters): the later one is
  // numbered like a saved text, never written over the earlier.
  const std::string name = export_file_name(input, unix_seconds);
  // Hands over the name without its last four characters, so "ab_1700000000.txt" goes in as
  // "ab_1700000000". export_file_name ends every name in ".txt", so the subtraction cannot wrap.
  return save_text_in(folder.value(), std::string_view(name).substr(0, name.size() - 4), report);
}

// The clock is read once, so the time inside the report and the one in the file name agree.
Result<std::string> export_txt(const PathResolver& paths, const Dictionary* dictionary, std::string_view input) {
  return export_txt(paths, dictionary, input, unix_now());
}

}  // namespace velmora
