// The main calculation report: values, reductions and letter operations of a text, followed by phases 1 to 6.
//
// Where each part of the report is written (search for the heading text in the file named):
//   header "ورودی:", "─── مقادیر ابجد ───" … "─── طبقه‌بندی حروف ───"   reports/calc_abjad.cpp
//   "━━━ فاز ۱: بسط‌های تکمیلی ━━━"                                  reports/bast_ha.cpp    bast_ha_block
//   "━━━ فاز ۱ (بخش ۲): مشارکت و جفر ━━━"                            reports/bast_ha2.cpp   bast_ha2_block
//   "━━━ فاز ۲: امتزاجات ━━━"                                         reports/emtizaj.cpp    emtizaj_block
//   "━━━ فاز ۳: مداخل ━━━"                                            reports/madakhel.cpp   madakhel_block
//   "━━━ فاز ۴: اعراب ━━━"                                            reports/erab.cpp       erab_block
//   "━━━ فاز ۵: جفر جامع کامل ━━━"                                    reports/jafr_kamel.cpp jafr_kamel_block
//   "━━━ فاز ۶: پرسش و پاسخ ━━━" and its six "── روش … ──" methods    reports/porsesh.cpp    porsesh_block
// The other reports, each a command of its own:
//   "━━━ فاز ۹: تحلیل ریاضی ━━━" (tahlil_riyazi)                      reports/tahlil_riyazi.cpp
//   the jafr jame' cell (calc_jafr) and the one placement rule         reports/calc_jafr.cpp
//   the relation matrix and "روابط «…» با کل دیکشنری" (rabete_*)      dictionary/rabete.cpp
//   "🎶 قافیه‌یاب" (qafiye_cmd)                                        dictionary/qafiye.cpp
//   "🔮 پرسش و پاسخ خودکار" (porsesh_auto_cmd)                         dictionary/porsesh_auto.cpp
//   the kashf actions (kashf_dispatcher)                               dictionary/kashf.cpp
//   the combined saved report (export_txt)                             files/export_txt.cpp
// Headings, separators and "—" themselves come from reports/report_writer.hpp; golden files of whole
// reports are in tests/fixtures (scripts/update-goldens rewrites them).
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The whole report for the raw input; "—" alone for a blank input. Never fails.
std::string calc_abjad_report(std::string_view input);

}  // namespace velmora
