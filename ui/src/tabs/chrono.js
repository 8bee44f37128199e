// Chronogram tab: a phrase read as a year in three calendars, a text searched for chronograms, and phrases
// of the word list composed for a year; all under the chosen counting rules and calendar.

import contract from 'velmora:contract';
import { slice, registerOutput, isBlank, outputTexts } from '../state.js';
import { errorText, errorCode } from '../errors.js';
import { declaredArgument } from '../contract.js';
import { runCommand } from '../run.js';
import {
  escapeHtml, bindInput, onClick, onEnter, field, textInput, runButton, options, inlineError, NUMERIC,
} from '../helpers.js';
import { persianDigits, groupedDigits } from '../digits.js';
import { delegate } from '../events.js';
import { suggestedName } from '../file-names.js';
import { saveCsv, showMessage } from '../save-dialog.js';
import { csvTable } from '../csv.js';
import { announce } from '../announce.js';
import { copyFromButton, COPY_FAILED } from '../output-actions.js';
import { readTextFile, utf8Blob, NOT_A_TEXT } from '../text-file.js';
import { withLetters } from '../form-letters.js';
import { readingsHtml, uncountedLetters, presetsReading, presetOffer } from '../readings.js';

const TOOLS = [
  ['value', '🔢 خواندن سال'],
  ['find', '🔍 یافتن در متن'],
  ['compose', '✍ ساختن ماده‌تاریخ'],
];
// The calendars as the backend names them, in the order its answers list them.
const CALENDARS = contract.calendars.map(({ key, name }) => [key, name]);
const CALENDAR_NAMES = Object.fromEntries(CALENDARS);
const KINDS = { line: 'بیت', hemistich: 'مصراع', words: 'واژه‌ها', afterCue: 'پس از نشانه' };
// Composed phrases come a page at a time, of the size the backend gives when none is asked.
const PAGE = declaredArgument(contract, 'chronogram_compose', 'limit').default;
// Larger files are refused by the backend; saying so here spares sending them.
const LARGEST_TEXT = declaredArgument(contract, 'chronogram_find', 'text').maxBytes;
const MEGABYTE = 1024 * 1024;
const RUN_OF_WORDS = declaredArgument(contract, 'chronogram_find', 'maxWords');
// Which letters a search or a composition counts, in the order the backend declares them.
const LETTER_NAMES = { all: 'همه', dotted: 'منقوطه', undotted: 'مهمله' };
const LETTERS = declaredArgument(contract, 'chronogram_find', 'letters').choices.map((key) => [key, LETTER_NAMES[key] ?? key]);

function dateText(date) {
  const julian = date.julian ? ' (یولیانی)' : '';
  return `${persianDigits(date.day)} ${date.monthName} ${persianDigits(date.year)}${julian}`;
}

export function yearsText(span) {
  if (!span) return '';
  const [first, last] = span;
  if (last < 1) return 'پیش از آغاز تقویم';
  return first === last ? persianDigits(first) : `${persianDigits(first)}–${persianDigits(last)}`;
}

export function valueText(r) {
  const lines = [`«${r.input}» = ${r.letters} (${r.stamp})`];
  if (r.add) lines.push(`+ «${r.add.text}» = ${r.add.value}`);
  if (r.subtract) lines.push(`− «${r.subtract.text}» = ${r.subtract.value}`);
  lines.push(`سال ${r.year} ${CALENDAR_NAMES[r.calendar]}`);
  for (const span of r.reading.spans) {
    lines.push(`${span.name}: ${span.beforeEpoch ? 'پیش از آغاز تقویم' : `${dateText(span.first)} تا ${dateText(span.last)}`}`);
  }
  return lines.join('\n') + '\n';
}

export function valueCsv(r) {
  const rows = [['تقویم', 'سال نخست', 'ماه نخست', 'روز نخست', 'سال واپسین', 'ماه واپسین', 'روز واپسین', 'قواعد شمارش']];
  for (const s of r.reading.spans) {
    rows.push([s.name, s.first.year, s.first.month, s.first.day, s.last.year, s.last.month, s.last.day, r.stamp]);
  }
  return csvTable(rows);
}

export function findCsv(r) {
  const rows = [['سطر', 'مصراع', 'گونه', 'متن', 'ارزش', ...contract.calendars.map((c) => c.name), 'قواعد شمارش']];
  for (const h of r.hits) {
    const y = (key) => {
      const span = h.years?.[key];
      if (!span) return '';
      return span[0] === span[1] ? String(span[0]) : span.join('–');
    };
    rows.push([h.line, h.part, KINDS[h.kind] ?? h.kind, h.text, h.value, ...contract.calendars.map((c) => y(c.key)), r.stamp]);
  }
  return csvTable(rows);
}

export function findText(r) {
  const lines = [`${r.total} یافته در ${r.lines} سطر (${r.stamp})`];
  for (const h of r.hits) lines.push(`سطر ${h.line}${h.part ? ` مصراع ${h.part}` : ''}: «${h.text}» = ${h.value}`);
  return lines.join('\n') + '\n';
}

// A phrase as it is read: the wanted words (given once in the answer) before the composed ones.
const phraseText = (r, p) => (r.mustInclude ? `${r.mustInclude.text} ${p.text}` : p.text);

export function composeCsv(r) {
  const rows = [['عبارت', 'ارزش‌ها', 'واژه‌های رایج', 'سال', 'قواعد شمارش']];
  for (const p of r.phrases) rows.push([phraseText(r, p), p.words.map((w) => w.value).join('+'), p.common, r.year, r.stamp]);
  return csvTable(rows);
}

export function composeText(r) {
  const lines = [`سال ${r.year}: ${r.total} عبارت (${r.stamp})`];
  for (const p of r.phrases) lines.push(`${phraseText(r, p)} = ${p.words.map((w) => w.value).join(' + ')}`);
  return lines.join('\n') + '\n';
}

// Copy, save and print act on the text given; the CSV buttons on the table's CSV.
function toolbar(text, csv, name) {
  const id = registerOutput(text);
  const csvId = registerOutput(csv);
  return `<div class="output-toolbar no-print">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="کپی کل متن">📋 کپی کل</button>
    <button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(name)}" title="ذخیره در فایل">📄 ذخیره فایل</button>
    <button type="button" class="btn-sm chrono-csv-copy" data-target="${csvId}" title="کپی جدول به صورت CSV">📋 کپی CSV</button>
    <button type="button" class="btn-sm chrono-csv-save" data-target="${csvId}" data-name="${escapeHtml(name)}" title="ذخیره جدول در فایل CSV">📄 ذخیره CSV</button>
    <button type="button" class="btn-sm out-print" title="چاپ این نتیجه">🖨 چاپ</button>
  </div>`;
}

// The rules the answer counted by and, for a search or a composition of some letters only, which.
function stampLine(stamp, letters = 'all') {
  const only = letters === 'all' ? '' : ` — حروف: <span class="chrono-letters">${escapeHtml(LETTER_NAMES[letters] ?? letters)}</span>`;
  return `<div class="dim chrono-stamp">قواعد شمارش: <span class="stamp">${escapeHtml(stamp)}</span>${only}</div>`;
}

// What counted nothing in the phrase, when something did.
function ignoredLine(r) {
  const chars = Array.isArray(r.ignored) ? r.ignored.map((i) => i.character) : [];
  return chars.length ? `<div class="dim chrono-ignored">شمرده نشد: ${escapeHtml(chars.join(' '))}</div>` : '';
}

const byYear = (a) => a.year;

function valueHtml(r, readers) {
  const adjust = [
    r.add ? ` + «${escapeHtml(r.add.text)}» (${persianDigits(r.add.value)})` : '',
    r.subtract ? ` − «${escapeHtml(r.subtract.text)}» (${persianDigits(r.subtract.value)})` : '',
  ].join('');
  const rows = r.reading.spans.map((s) => `<tr><th scope="row">${escapeHtml(s.name)}</th>${s.beforeEpoch
    ? '<td colspan="3">پیش از آغاز این تقویم</td>'
    : `<td data-label="نخستین روز">${escapeHtml(dateText(s.first))}</td><td data-label="واپسین روز">${escapeHtml(dateText(s.last))}</td><td class="chrono-years" data-label="سال\u200cها">${yearsText([s.first.year, s.last.year])}</td>`}</tr>`);
  return `<div class="output-wrap chrono-result">
  ${toolbar(valueText(r), valueCsv(r), suggestedName('ماده\u200cتاریخ', r.input))}
  <div class="chrono-sum">«${escapeHtml(r.input)}» = ${persianDigits(r.letters)}${adjust} ← سال <b class="chrono-year">${persianDigits(r.year)}</b> ${CALENDAR_NAMES[r.calendar]}</div>
  ${stampLine(r.stamp)}
  ${readingsHtml(r, byYear, 'ch-readings')}
  ${ignoredLine(r)}
  ${presetOffer(uncountedLetters(r.ignored), readers)}
  <table class="compare-table chrono-table table-cards"><thead><tr><th scope="col">تقویم</th><th scope="col">نخستین روز</th><th scope="col">واپسین روز</th><th scope="col">سال‌ها</th></tr></thead>
  <tbody>${rows.join('')}</tbody></table>
</div>`;
}

function findHtml(r, name) {
  if (r.hits.length === 0) {
    return `<div class="empty chrono-none">در ${groupedDigits(r.lines)} سطر چیزی با این ارزش پیدا نشد.</div>`;
  }
  const rows = r.hits.map((h) => `<tr${h.cue ? ' class="chrono-cue"' : ''}>
    <td data-label="سطر">${persianDigits(h.line)}</td><td data-label="مصراع">${h.part ? persianDigits(h.part) : '—'}</td><td data-label="گونه">${KINDS[h.kind] ?? ''}${h.cue ? ' ✦' : ''}</td>
    <td class="chrono-text" data-label="متن">${escapeHtml(h.text)}</td><td data-label="ارزش">${persianDigits(h.value)}</td>
    ${contract.calendars.map((c) => `<td data-label="${c.shortName}">${yearsText(h.years?.[c.key])}</td>`).join('')}</tr>`);
  const more = r.total > r.hits.length ? ` (${groupedDigits(r.hits.length)} نخست نشان داده شده)` : '';
  return `<div class="output-wrap chrono-result">
  ${toolbar(findText(r), findCsv(r), name)}
  <div class="dim chrono-count">${groupedDigits(r.total)} یافته در ${groupedDigits(r.lines)} سطر${more}</div>
  ${stampLine(r.stamp, r.letters)}
  <div class="compare-wrap"><table class="compare-table chrono-table table-cards"><thead><tr><th scope="col">سطر</th><th scope="col">مصراع</th><th scope="col">گونه</th><th scope="col">متن</th><th scope="col">ارزش</th>${contract.calendars.map((c) => `<th scope="col">${c.shortName}</th>`).join('')}</tr></thead>
  <tbody>${rows.join('')}</tbody></table></div>
</div>`;
}

function composeHtml(r) {
  const from = Number(r.offset);
  const pager = `<div class="actions no-print chrono-pager">
    <button type="button" class="btn-sm chrono-page" data-page="-1"${from === 0 ? ' disabled' : ''}>→ صفحه پیش</button>
    <span class="dim">${r.phrases.length ? `${groupedDigits(from + 1)} تا ${groupedDigits(from + r.phrases.length)} از ${groupedDigits(r.total)}` : ''}</span>
    <button type="button" class="btn-sm chrono-page" data-page="1"${from + r.phrases.length >= r.total ? ' disabled' : ''}>صفحه پس ←</button>
  </div>`;
  const must = r.mustInclude ? ` پس از کاستن «${escapeHtml(r.mustInclude.text)}» (${persianDigits(r.mustInclude.value)})` : '';
  const others = r.list === 'common' && r.totals.all > r.total ? ` (با همه واژه\u200cهای فهرست ${groupedDigits(r.totals.all)})` : '';
  const head = `<div class="chrono-count">${groupedDigits(r.total)} عبارت ${persianDigits(r.words)} واژه\u200cای برای ${persianDigits(r.target)}${must}${others}</div>`;
  if (r.phrases.length === 0) return `<div class="empty chrono-none">${head}</div>`;
  const cards = r.phrases.map((p) => `<li class="chrono-phrase">
    <span class="chrono-text">${escapeHtml(phraseText(r, p))}</span>
    <span class="dim">${p.words.map((w) => `<span${w.common ? ' class="chrono-common" title="واژه رایج"' : ''}>${escapeHtml(w.text)} ${persianDigits(w.value)}</span>`).join(' + ')}</span></li>`);
  return `<div class="output-wrap chrono-result">
  ${toolbar(composeText(r), composeCsv(r), suggestedName('ماده\u200cتاریخ', String(r.year)))}
  ${head}
  ${stampLine(r.stamp, r.letters)}
  <ol class="chrono-phrases" start="${from + 1}">${cards.join('')}</ol>
  ${pager}
</div>`;
}

export function createTab(ctx) {
  const s = slice({
    tool: 'value', calendar: 'hijri',
    input: '', add: '', subtract: '',
    text: '', file: null, fileChars: 0, fileName: '', fileEncoding: '', year: '', from: '', to: '', maxWords: RUN_OF_WORDS.default,
    cyear: '', words: 2, must: '', offset: 0, wholeList: false, letters: 'all',
    results: { value: null, find: null, compose: null }, errors: { value: '', find: '', compose: '' },
    failure: '', running: false, findName: '',
    // What each tool was last asked, less the rules: a change of rules asks it again under the new ones.
    asked: { value: null, find: null, compose: null },
    // The presets that read the letters the chosen rules count as nothing in the phrase read.
    readers: [],
  });
  const lettersChoice = (id) => field('حروف', `<select id="${id}" class="ch-letters">${options(LETTERS, s.letters)}</select>`);

  function controls() {
    return `<div class="form-grid">
    ${ctx.rules.chooser('ch-rules')}
    ${field('تقویم', `<select id="ch-calendar">${options(CALENDARS, s.calendar)}</select>`)}
  </div>
  <div class="chrono-tools" role="group" aria-label="ابزار ماده\u200cتاریخ">${TOOLS.map(([id, label]) => `<button type="button" class="btn-sm chrono-tool${id === s.tool ? ' active' : ''}" data-tool="${id}" aria-pressed="${id === s.tool}">${label}</button>`).join('')}</div>`;
  }

  function valueView() {
    return `<p class="dim no-print">عبارت را بنویس تا ارزشش به قواعد برگزیده خوانده شود و سال آن در سه تقویم نشان داده شود. در «افزودنی» و «کاستنی» واژه، حرف یا عدد تعمیه را بنویس.</p>
  <div class="form-grid form-grid-1 no-print">${ctx.history.field('chrono', 'عبارت ماده\u200cتاریخ', 'ch-input', s.input, 'مثال: خاک مصلی')}</div>
  <div class="no-print">${ctx.history.box('chrono')}</div>
  <div class="form-grid no-print">
    ${field('افزودنی (اختیاری)', textInput('ch-add', s.add, 'واژه، حرف یا عدد'))}
    ${field('کاستنی (اختیاری)', textInput('ch-sub', s.subtract, 'واژه، حرف یا عدد'))}
  </div>
  <div class="actions no-print">${runButton('ch-run', '🔢 خواندن سال', s.running)}</div>
  ${s.errors.value ? inlineError('chrono', s.errors.value, '') : s.results.value ? valueHtml(s.results.value, s.readers) : '<div class="empty">منتظر اجرای دستور…</div>'}`;
  }

  function findView() {
    const file = s.file === null ? '' : `<div class="dim chrono-file">پرونده «${escapeHtml(s.fileName)}» گشوده شد (${groupedDigits(s.fileChars)} نویسه؛ رمزگذاری: ${escapeHtml(s.fileEncoding)}).</div>`;
    const words = Array.from({ length: RUN_OF_WORDS.max - RUN_OF_WORDS.min + 1 }, (_, i) => [RUN_OF_WORDS.min + i, persianDigits(RUN_OF_WORDS.min + i)]);
    return `<p class="dim no-print">شعر یا متنی را بچسبان یا از پرونده بگشا. با سال، بیت\u200cها، مصراع\u200cها و واژه\u200cهای پیاپی همان ارزش پیدا می\u200cشوند؛ بی سال، مصراع\u200cهایی که ارزششان در بازه است و نخست آن\u200cها که پس از نشانه\u200cای چون «تاریخ» و «سال» آمده\u200cاند.</p>
  <div class="form-grid form-grid-1 no-print">${field('متن', `<textarea id="ch-text" rows="6" spellcheck="false" placeholder="هر بیت در یک سطر؛ دو مصراع با تب یا چند فاصله جدا">${escapeHtml(s.text)}</textarea>`)}
  </div>
  <div class="actions no-print"><button type="button" class="btn-sm" id="ch-open">📂 گشودن پرونده متنی</button><input type="file" id="ch-file" accept=".txt,text/plain" hidden aria-label="پرونده متن"></div>
  ${file}
  <div class="form-grid no-print">
    ${field('سال (اختیاری)', textInput('ch-year', s.year, 'مثال: ۷۹۱', NUMERIC))}
    ${field('از سال', textInput('ch-from', s.from, '۶۰۰', NUMERIC))}
    ${field('تا سال', textInput('ch-to', s.to, '۱۴۵۰', NUMERIC))}
    ${field('بیشینه واژه\u200cهای پیاپی', `<select id="ch-maxwords">${options(words, s.maxWords)}</select>`)}
    ${lettersChoice('ch-letters-find')}
  </div>
  <div class="actions no-print">${runButton('ch-find', '🔍 یافتن ماده\u200cتاریخ', s.running)}</div>
  ${s.errors.find ? inlineError('chrono', s.errors.find, '') : s.results.find ? findHtml(s.results.find, s.findName) : '<div class="empty">منتظر اجرای دستور…</div>'}`;
  }

  function composeView() {
    const counts = [[1, 'یک واژه'], [2, 'دو واژه'], [3, 'سه واژه']];
    return `<p class="dim no-print">سال را بنویس تا عبارت\u200cهای یک، دو یا سه واژه\u200cای از دیکشنری با همان ارزش ساخته شود؛ تنها واژه\u200cهای رایج به کار می\u200cروند، مگر همه فهرست را بخواهی.</p>
  <div class="form-grid no-print">
    ${field('سال', textInput('ch-cyear', s.cyear, 'مثال: ۷۹۱', NUMERIC))}
    ${field('شمار واژه\u200cها', `<select id="ch-words">${options(counts, s.words)}</select>`)}
    ${field('واژه بایسته (اختیاری)', textInput('ch-must', s.must, 'مثال: خاک'))}
    <label class="inline check"><input type="checkbox" id="ch-whole-list"${s.wholeList ? ' checked' : ''}> همه واژه\u200cهای فهرست، نه تنها واژه\u200cهای رایج</label>
    ${lettersChoice('ch-letters-compose')}
  </div>
  <div class="actions no-print">${runButton('ch-compose', '✍ ساختن', s.running)}</div>
  ${s.errors.compose ? inlineError('chrono', s.errors.compose, s.failure) : s.results.compose ? composeHtml(s.results.compose) : '<div class="empty">منتظر اجرای دستور…</div>'}`;
  }

  function view() {
    // Every tool is always drawn, the others hidden, so the fields bound when the tab shows stay bound.
    const panes = [['value', valueView], ['find', findView], ['compose', composeView]]
      .map(([id, draw]) => `<div class="chrono-pane" data-pane="${id}"${id === s.tool ? '' : ' hidden'}>${draw()}</div>`);
    return `<section class="panel">
  <h3>📜 ماده\u200cتاریخ</h3>
  <div class="no-print">${controls()}</div>
  ${panes.join('')}
</section>`;
  }

  // How each tool asks, given its arguments.
  const ASK = {
    value: (args) => ctx.invoke('chronogram_value', args),
    find: ({ file, text, ...args }) => (file === null
      ? ctx.invoke('chronogram_find', { text, ...args })
      : ctx.invokeWithFile('chronogram_find', args, 'text', file)),
    compose: (args) => ctx.invoke('chronogram_compose', args),
  };

  // Which presets read what the read phrase left uncounted; asked after the answer shows.
  async function findReaders(r, rules) {
    const readers = await presetsReading(ctx.invoke, uncountedLetters(r?.ignored), rules);
    if (s.results.value !== r) return;
    s.readers = readers;
    if (readers.length) ctx.render();
  }

  // One tool's run; `more` adds what that tool keeps of it (its history entry, its rerun after a load).
  // The rules are the page's one choice, made here or in any tab that counts.
  function call(tool, args, more = {}) {
    s.asked[tool] = args;
    const rules = ctx.rules.chosen;
    return runCommand(ctx, s, {
      ...more,
      start: () => {
        s.errors[tool] = '';
        s.failure = '';
      },
      ask: () => ASK[tool]({ ...args, rules }),
      show: (value) => {
        s.results[tool] = value;
        if (tool === 'value') {
          s.readers = [];
          findReaders(value, rules);
        }
        announce('✅ نتیجه آماده شد');
      },
      fail: (err) => {
        s.results[tool] = null;
        s.errors[tool] = 'خطا: ' + errorText(err);
        s.failure = errorCode(err);
      },
    });
  }

  function readValue() {
    if (isBlank(s.input)) return;
    const input = s.input;
    const args = { input, add: s.add, subtract: s.subtract, calendar: s.calendar };
    return call('value', args, { history: { tab: 'chrono', input } });
  }

  function find() {
    if (s.file === null && isBlank(s.text)) {
      s.results.find = null;
      s.errors.find = 'متنی برای جستجو نیست؛ شعر یا متن را بچسبان یا پرونده\u200cای بگشا.';
      ctx.render();
      return;
    }
    s.findName = suggestedName('ماده\u200cتاریخ', s.fileName || s.year);
    const { file, text } = s;
    const args = { year: s.year, from: s.from, to: s.to, maxWords: Number(s.maxWords), letters: s.letters, calendar: s.calendar };
    return call('find', { file, text, ...args });
  }

  // A page turned shows the list from its first phrase.
  async function compose(offset = 0) {
    if (isBlank(s.cyear)) return;
    const turned = offset !== s.offset && s.results.compose !== null;
    s.offset = offset;
    const args = {
      year: s.cyear, words: Number(s.words), mustInclude: s.must, offset, limit: PAGE, list: s.wholeList ? 'all' : 'common',
      letters: s.letters, calendar: s.calendar,
    };
    const done = await call('compose', args, { rerun: 'chrono' });
    if (done && turned) document.querySelector('.chrono-pane[data-pane="compose"] .chrono-result')?.scrollIntoView({ block: 'start' });
    return done;
  }

  // Every answer shown is asked again under the rules just chosen, one after another.
  async function recount() {
    for (const tool of ['value', 'find', 'compose']) {
      if (s.results[tool] !== null && s.asked[tool] !== null) await call(tool, s.asked[tool], tool === 'compose' ? { rerun: 'chrono' } : {});
    }
  }

  // A file is read here in whichever of its encodings it was saved, and its presentation forms put back
  // into letters. A UTF-8 file left as it was goes to the search as itself, less a leading byte-order mark;
  // any other goes as the UTF-8 of the text read, so the backend always reads UTF-8.
  async function openFile(input) {
    const file = input.files?.[0];
    if (!file) return;
    if (file.size > LARGEST_TEXT) {
      s.errors.find = `این پرونده بزرگ\u200cتر از ${persianDigits(LARGEST_TEXT / MEGABYTE)} مگابایت است.`;
      ctx.render();
      return;
    }
    const read = await readTextFile(file);
    s.results.find = null;
    s.errors.find = read === null ? NOT_A_TEXT : '';
    if (read === null) {
      s.file = null;
      s.fileName = '';
      ctx.render();
      return;
    }
    const keep = (text, body) => {
      s.file = body;
      s.fileChars = text.length;
    };
    const letters = withLetters(read.text);
    const sent = letters.count ? utf8Blob(letters.text) : read.body;
    keep(letters.text, sent);
    // Restoring puts back the file as it was read, unless another text took its place meanwhile.
    if (letters.count) {
      ctx.formLetters.converted(letters.count, () => {
        if (s.file !== sent) return;
        keep(read.text, read.body);
        s.results.find = null;
      });
    }
    s.fileName = file.name.replace(/\.[^.]*$/, '');
    s.fileEncoding = read.encoding;
    s.text = '';
    const area = document.getElementById('ch-text');
    if (area) area.value = '';
    ctx.render();
  }

  function bind() {
    const select = (id, store) => document.getElementById(id)?.addEventListener('change', (ev) => store(ev.target.value));
    select('ch-calendar', (v) => { s.calendar = v; });
    const storeInput = (v) => { s.input = v; };
    bindInput('ch-input', storeInput);
    ctx.history.bind('chrono', 'ch-input', storeInput);
    bindInput('ch-add', (v) => { s.add = v; });
    bindInput('ch-sub', (v) => { s.subtract = v; });
    onClick('ch-run', readValue);
    for (const id of ['ch-input', 'ch-add', 'ch-sub']) onEnter(id, readValue);

    bindInput('ch-text', (v) => { s.text = v; s.file = null; s.fileName = ''; });
    document.getElementById('ch-file')?.addEventListener('change', (ev) => openFile(ev.target));
    onClick('ch-open', () => document.getElementById('ch-file')?.click());
    bindInput('ch-year', (v) => { s.year = v; });
    bindInput('ch-from', (v) => { s.from = v; });
    bindInput('ch-to', (v) => { s.to = v; });
    select('ch-maxwords', (v) => { s.maxWords = Number(v); });
    for (const id of ['ch-letters-find', 'ch-letters-compose']) select(id, (v) => { s.letters = v; ctx.render(); });
    onClick('ch-find', find);
    for (const id of ['ch-year', 'ch-from', 'ch-to']) onEnter(id, find);

    bindInput('ch-cyear', (v) => { s.cyear = v; });
    select('ch-words', (v) => { s.words = Number(v); });
    bindInput('ch-must', (v) => { s.must = v; });
    const wholeList = document.getElementById('ch-whole-list');
    wholeList?.addEventListener('change', () => { s.wholeList = wholeList.checked; });
    onClick('ch-compose', () => compose(0));
    for (const id of ['ch-cyear', 'ch-must']) onEnter(id, () => compose(0));
  }

  async function copyCsv(button) {
    if (!(await copyFromButton(button, outputTexts.get(button.dataset.target) ?? ''))) showMessage([COPY_FAILED]);
  }

  // The result's buttons come with each answer, without the tab being built again.
  function start() {
    ctx.rules.onChange(recount);
    delegate('click', '.chrono-tool[data-tool]', (button) => {
      s.tool = button.dataset.tool;
      ctx.render();
    });
    delegate('click', '.chrono-page[data-page]', (button) => {
      compose(Math.max(0, s.offset + Number(button.dataset.page) * PAGE));
    });
    delegate('click', '.chrono-csv-copy', (button) => copyCsv(button));
    delegate('click', '.chrono-csv-save', (button) => {
      saveCsv(outputTexts.get(button.dataset.target) ?? '', button.dataset.name || 'ماده\u200cتاریخ');
    });
  }

  return { view, bind, start };
}
