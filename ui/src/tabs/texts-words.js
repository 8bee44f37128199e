// How the texts tab says things: every sentence and name it shows, in one table, and the few functions
// that write a place, a range or a kind of hit in them.

import contract from 'velmora:contract';
import { persianDigits, groupedDigits } from '../digits.js';

// Every sentence of the tab, in one place.
export const T = {
  heading: '📖 متن\u200cها',
  intro: 'متنی را از پرونده بیفزا و آیه\u200cها، بیت\u200cها، مصراع\u200cها و واژه\u200cهای پیاپی آن را با ارزشی که می\u200cخواهی بیاب. هر یافته با نشانی\u200cاش (سوره:آیه، شعر:بیت یا سطر) و متن پیرامونش می\u200cآید و با «قواعد شمارش» برگزیده شمرده می\u200cشود.',
  reading: 'در حال خواندن فهرست متن\u200cها…',
  none: 'هنوز متنی نیفزوده\u200cای.',
  howToAdd: 'پرونده\u200cای متنی (UTF-8، UTF-16 یا Windows-1256) را با «افزودن متن از پرونده» بیفزا: دیوانی که شعرهایش با سطر خالی یا سطر عنوان از هم جدا شده\u200cاند، متنی سطر به سطر، یا قرآنی که هر سطرش به شکل «سوره|آیه|متن» است (مانند 1|1|بسم الله الرحمن الرحیم).',
  noQuran: 'متن قرآن همراه برنامه نیست، چون بسته\u200cای پیدا نشد که مجوزش به\u200cروشنی پخش آن را همراه این برنامه آزاد روا بدارد؛ متنی به همان شکل «سوره|آیه|متن» را خودت بیفزا.',
  library: 'متن\u200cها',
  chosen: 'متن',
  about: (t) => [
    `${KIND_NAMES[t.kind] ?? t.kind}، ${groupedDigits(t.units)} ${UNIT_NAMES[t.kind] ?? ''}`,
    t.poems ? `${groupedDigits(t.poems)} شعر` : '',
    sizeText(t.size),
    t.source ? `منبع: ${t.source}` : '',
    t.licence ? `مجوز: ${t.licence}` : '',
  ].filter(Boolean).join('؛ '),
  entry: (t) => `${t.name} — ${KIND_NAMES[t.kind] ?? t.kind}، ${groupedDigits(t.units)} ${UNIT_NAMES[t.kind] ?? ''}`,
  remove: (name) => `🗑 حذف «${name}»`,
  addName: 'نام متن تازه (اختیاری)',
  addNameHint: 'نام پرونده اگر خالی بماند',
  addFile: '📂 افزودن متن از پرونده',
  fileLabel: 'پرونده متن',
  tooBig: (mb) => `این پرونده بزرگ\u200cتر از ${persianDigits(mb)} مگابایت است.`,
  added: (t) => `✅ «${t.name}» افزوده شد: ${groupedDigits(t.units)} ${UNIT_NAMES[t.kind]}.`,
  deleted: (name) => `«${name}» حذف شد.`,
  confirmTitle: 'حذف متن',
  confirmLine: (name) => `«${name}» از پوشه داده برنامه پاک می\u200cشود و بازگرداندنی نیست.`,
  confirmYes: '🗑 حذف',
  damaged: 'متن\u200cهای خراب',
  damagedAbout: 'این پرونده\u200cها در پوشه متن\u200cها هستند ولی خوانده نشدند؛ تا پاکشان نکنی همان\u200cجا می\u200cمانند.',
  damagedDelete: '🗑 حذف پرونده',
  mode: 'جستجو با',
  modes: [['value', 'یک ارزش'], ['range', 'بازه ارزش']],
  value: 'ارزش',
  valueHint: 'مثال: ۷۸۶',
  from: 'از ارزش',
  to: 'تا ارزش',
  fromHint: '۷۰۰',
  toHint: '۸۰۰',
  unit: 'چه یافته شود',
  units: [['run', 'آیه، بیت، مصراع و واژه\u200cهای پیاپی'], ['word', 'تک\u200cواژه\u200cها'], ['verse', 'تنها آیه، بیت یا سطر کامل']],
  maxWords: 'بیشینه واژه\u200cهای پیاپی',
  search: '🔍 جستجو در متن',
  chrono: '📜 ماده\u200cتاریخ با همین سال',
  noText: 'اول متنی بیفزا یا برگزین.',
  noValue: 'ارزشی برای جستجو بنویس.',
  noRange: 'آغاز و پایان بازه را بنویس.',
  error: 'خطا: ',
  waiting: 'منتظر اجرای دستور…',
  found: (r) => `${groupedDigits(r.total)} یافته برای ${rangeText(r)} در «${r.collection}»`,
  shown: (first, last) => ` (${groupedDigits(first)} تا ${groupedDigits(last)} نشان داده شده)`,
  nothing: (r) => `در «${r.collection}» چیزی با ارزش ${rangeText(r)} پیدا نشد.`,
  stamp: 'قواعد شمارش: ',
  columns: ['نشانی', 'گونه', 'متن', 'ارزش'],
  refColumn: 'ارزش نشانی',
  chronoColumns: ['نشانی', 'متن', 'ارزش'],
  valueOf: '🔢 ارزش',
  previous: '→ صفحه پیش',
  next: 'صفحه پس ←',
  refLabel: 'نشانی',
  refHints: { quran: 'مثال: ۱۱۲:۱', poems: 'مثال: ۲:۳', lines: 'مثال: ۱۷' },
  refRun: '🔢 ارزش این نشانی',
  refTitle: 'ارزش یک آیه، بیت یا سطر',
  noRef: 'نشانی آیه، بیت یا سطری را بنویس.',
  refSum: (r) => `«${persianDigits(r.ref)}» با قواعد «${r.stamp}» = ${persianDigits(r.value)}`,
  chronoTitle: 'ماده\u200cتاریخ\u200cهای متن',
  chronoCount: (r) => `${groupedDigits(r.total)} ماده\u200cتاریخ در «${r.collection}» (سال هجری قمری)`,
  chronoNone: (r) => `در «${r.collection}» ماده\u200cتاریخی با این سال پیدا نشد.`,
  copy: '📋 کپی کل',
  copyTitle: 'کپی کل متن',
  saveTitle: 'ذخیره در فایل',
  csvCopyTitle: 'کپی جدول به صورت CSV',
  csvSaveTitle: 'ذخیره جدول در فایل CSV',
  printTitle: 'چاپ این نتیجه',
  save: '📄 ذخیره فایل',
  csvCopy: '📋 کپی CSV',
  csvSave: '📄 ذخیره CSV',
  print: '🖨 چاپ',
  fileName: 'متن',
  chronoFileName: 'ماده\u200cتاریخ',
  ready: '✅ نتیجه آماده شد',
  csvHead: ['نشانی', 'سوره یا شعر', 'آیه، بیت یا سطر', 'مصراع', 'گونه', 'متن', 'ارزش', 'قواعد شمارش'],
  chronoCsvHead: ['نشانی', 'سوره یا شعر', 'آیه، بیت یا سطر', 'متن', 'ارزش', ...contract.calendars.map((c) => c.name), 'قواعد شمارش'],
};
const KIND_NAMES = { quran: 'قرآن', poems: 'شعر', lines: 'سطرها' };
const UNIT_NAMES = { quran: 'آیه', poems: 'بیت', lines: 'سطر' };
const HIT_KINDS = { hemistich: 'مصراع', words: 'واژه\u200cها' };

// «۳ کیلوبایت» or «۱٫۵ مگابایت», in the page's digits and decimal separator.
function sizeText(bytes) {
  if (bytes < 1024 * 1024) return `${groupedDigits(Math.max(1, Math.round(bytes / 1024)))} کیلوبایت`;
  return `${persianDigits((bytes / (1024 * 1024)).toFixed(1)).replace('.', '\u066B')} مگابایت`;
}

export function rangeText(r) {
  return r.from === r.to ? persianDigits(r.from) : `${persianDigits(r.from)} تا ${persianDigits(r.to)}`;
}

// «سوره الإخلاص (۱۱۲)، آیه ۱», «شعر ۲ «غزل ۲»، بیت ۲، مصراع ۲» or «سطر ۱۷».
export function placeText(kind, at) {
  const hemistich = at.hemistich ? `، مصراع ${persianDigits(at.hemistich)}` : '';
  if (kind === 'quran') return `سوره ${at.suraName} (${persianDigits(at.sura)})، آیه ${persianDigits(at.verse)}${hemistich}`;
  if (kind === 'poems') {
    const heading = at.heading ? ` «${at.heading}»` : '';
    return `شعر ${persianDigits(at.poem)}${heading}، بیت ${persianDigits(at.couplet)}${hemistich}`;
  }
  return `سطر ${persianDigits(at.line)}${hemistich}`;
}

export const hitKind = (kind, hit) => (hit.kind === 'verse' ? UNIT_NAMES[kind] : HIT_KINDS[hit.kind] ?? hit.kind);

