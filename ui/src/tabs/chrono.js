// Chronogram tab: a phrase read as a year in three calendars, a text searched for chronograms, and phrases
// of the word list composed for a year; all under the chosen counting rules and calendar.

import contract from 'velmora:contract';
import { slice, registerOutput, isBlank, outputTexts } from '../state.js';
import { errorLine, errorCode } from '../errors.js';
import { declaredArgument } from '../contract.js';
import { runCommand } from '../run.js';
import {
  escapeHtml, bindInput, onClick, onEnter, field, textInput, textArea, runButton, options, inlineError, NUMERIC,
} from '../helpers.js';
import { shownDigits, groupedDigits } from '../digits.js';
import { delegate } from '../events.js';
import { suggestedName } from '../file-names.js';
import { saveCsv, showMessage } from '../save-dialog.js';
import { csvTable } from '../csv.js';
import { announce } from '../announce.js';
import { copyFromButton, copyFailedText } from '../output-actions.js';
import { readTextFile, utf8Blob, notATextSentence } from '../text-file.js';
import { withLetters } from '../form-letters.js';
import { readingsHtml, uncountedLetters, presetsReading, presetOffer } from '../readings.js';
import { t } from '../i18n.js';

// Each labelled by the catalogue's `chrono.tool.ID`.
const TOOLS = ['value', 'find', 'compose'];
// The calendars in the order the backend's answers list them, each named by the catalogue's
// `calendar.KEY` (and `calendar.short.KEY` above a table's column).
const calendarName = (key) => t(`calendar.${key}`);
const calendars = () => contract.calendars.map(({ key }) => [key, calendarName(key)]);
// What a found line is (line, hemistich, words, afterCue): the catalogue's `chrono.kind.KIND`.
const kindName = (kind) => (kind ? t(`chrono.kind.${kind}`) : '');
// Composed phrases come a page at a time, of the size the backend gives when none is asked.
const PAGE = declaredArgument(contract, 'chronogram_compose', 'limit').default;
// Larger files are refused by the backend; saying so here spares sending them.
const LARGEST_TEXT = declaredArgument(contract, 'chronogram_find', 'text').maxBytes;
const MEGABYTE = 1024 * 1024;
const RUN_OF_WORDS = declaredArgument(contract, 'chronogram_find', 'maxWords');
// Which letters a search or a composition counts, in the order the backend declares them.
const LETTER_CHOICES = declaredArgument(contract, 'chronogram_find', 'letters').choices;
const letterName = (key) => t(`chrono.letters.${key}`);

function dateText(date) {
  const julian = date.julian ? ` ${t('chrono.julian')}` : '';
  return `${shownDigits(date.day)} ${date.monthName} ${shownDigits(date.year)}${julian}`;
}

export function yearsText(span) {
  if (!span) return '';
  const [first, last] = span;
  if (last < 1) return t('chrono.beforeEpoch');
  return first === last ? shownDigits(first) : `${shownDigits(first)}–${shownDigits(last)}`;
}

export function valueText(r) {
  const lines = [`«${r.input}» = ${r.letters} (${r.stamp})`];
  if (r.add) lines.push(`+ «${r.add.text}» = ${r.add.value}`);
  if (r.subtract) lines.push(`− «${r.subtract.text}» = ${r.subtract.value}`);
  lines.push(t('chrono.yearIn', { year: String(r.year), calendar: calendarName(r.calendar) }));
  for (const span of r.reading.spans) {
    lines.push(`${span.name}: ${span.beforeEpoch ? t('chrono.beforeEpoch') : t('chrono.span', { first: dateText(span.first), last: dateText(span.last) })}`);
  }
  return lines.join('\n') + '\n';
}

export function valueCsv(r) {
  const rows = [['calendar', 'firstYear', 'firstMonth', 'firstDay', 'lastYear', 'lastMonth', 'lastDay', 'rules'].map((c) => t(`chrono.col.${c}`))];
  for (const s of r.reading.spans) {
    rows.push([s.name, s.first.year, s.first.month, s.first.day, s.last.year, s.last.month, s.last.day, r.stamp]);
  }
  return csvTable(rows);
}

export function findCsv(r) {
  const rows = [[...['line', 'hemistich', 'kind', 'text', 'value'].map((c) => t(`chrono.col.${c}`)),
    ...contract.calendars.map((c) => calendarName(c.key)), t('chrono.col.rules')]];
  for (const h of r.hits) {
    const y = (key) => {
      const span = h.years?.[key];
      if (!span) return '';
      return span[0] === span[1] ? String(span[0]) : span.join('–');
    };
    rows.push([h.line, h.part, kindName(h.kind), h.text, h.value, ...contract.calendars.map((c) => y(c.key)), r.stamp]);
  }
  return csvTable(rows);
}

export function findText(r) {
  const lines = [`${t('chrono.foundIn', { total: String(r.total), lines: String(r.lines) })} (${r.stamp})`];
  for (const h of r.hits) {
    const where = h.part ? t('chrono.lineAndPart', { line: String(h.line), part: String(h.part) }) : t('chrono.lineNo', { line: String(h.line) });
    lines.push(`${where}: ${t('quoted', { text: h.text })} = ${h.value}`);
  }
  return lines.join('\n') + '\n';
}

// A phrase as it is read: the wanted words (given once in the answer) before the composed ones.
const phraseText = (r, p) => (r.mustInclude ? `${r.mustInclude.text} ${p.text}` : p.text);

export function composeCsv(r) {
  const rows = [['phrase', 'values', 'common', 'year', 'rules'].map((c) => t(`chrono.col.${c}`))];
  for (const p of r.phrases) rows.push([phraseText(r, p), p.words.map((w) => w.value).join('+'), p.common, r.year, r.stamp]);
  return csvTable(rows);
}

export function composeText(r) {
  const lines = [`${t('chrono.phrasesFor', { year: String(r.year), total: String(r.total) })} (${r.stamp})`];
  for (const p of r.phrases) lines.push(`${phraseText(r, p)} = ${p.words.map((w) => w.value).join(' + ')}`);
  return lines.join('\n') + '\n';
}

// Copy, save and print act on the text given; the CSV buttons on the table's CSV.
function toolbar(text, csv, name) {
  const id = registerOutput(text);
  const csvId = registerOutput(csv);
  return `<div class="output-toolbar no-print">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="${t('output.copyTitle')}">${t('output.copy')}</button>
    <button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(name)}" title="${t('output.saveTitle')}">${t('output.save')}</button>
    <button type="button" class="btn-sm chrono-csv-copy" data-target="${csvId}" title="${t('compare.copyTitle')}">${t('summary.copyCsv')}</button>
    <button type="button" class="btn-sm chrono-csv-save" data-target="${csvId}" data-name="${escapeHtml(name)}" title="${t('compare.saveTitle')}">${t('compare.save')}</button>
    <button type="button" class="btn-sm out-print" title="${t('output.printTitle')}">${t('output.print')}</button>
  </div>`;
}

// The rules the answer counted by and, for a search or a composition of some letters only, which.
function stampLine(stamp, letters = 'all') {
  const only = letters === 'all' ? '' : ` — ${t('chrono.lettersLabel')} <span class="chrono-letters">${escapeHtml(letterName(letters))}</span>`;
  return `<div class="dim chrono-stamp">${t('chrono.rulesLabel')} <span class="stamp">${escapeHtml(stamp)}</span>${only}</div>`;
}

// What counted nothing in the phrase, when something did.
function ignoredLine(r) {
  const chars = Array.isArray(r.ignored) ? r.ignored.map((i) => i.character) : [];
  return chars.length ? `<div class="dim chrono-ignored">${t('chrono.notCounted')} ${escapeHtml(chars.join(' '))}</div>` : '';
}

const byYear = (a) => a.year;
const waiting = () => `<div class="empty">${t('output.placeholder')}</div>`;

function valueHtml(r, readers) {
  const adjust = [
    r.add ? ` + «${escapeHtml(r.add.text)}» (${shownDigits(r.add.value)})` : '',
    r.subtract ? ` − «${escapeHtml(r.subtract.text)}» (${shownDigits(r.subtract.value)})` : '',
  ].join('');
  const rows = r.reading.spans.map((s) => `<tr><th scope="row">${escapeHtml(s.name)}</th>${s.beforeEpoch
    ? `<td colspan="3">${t('chrono.beforeThisEpoch')}</td>`
    : `<td data-label="${t('chrono.col.firstDate')}">${escapeHtml(dateText(s.first))}</td><td data-label="${t('chrono.col.lastDate')}">${escapeHtml(dateText(s.last))}</td><td class="chrono-years" data-label="${t('chrono.col.years')}">${yearsText([s.first.year, s.last.year])}</td>`}</tr>`);
  return `<div class="output-wrap chrono-result">
  ${toolbar(valueText(r), valueCsv(r), suggestedName(t('chrono.fileName'), r.input))}
  <div class="chrono-sum">«${escapeHtml(r.input)}» = ${shownDigits(r.letters)}${adjust} ${t('chrono.sumYear', { year: `<b class="chrono-year">${shownDigits(r.year)}</b>`, calendar: calendarName(r.calendar) })}</div>
  ${stampLine(r.stamp)}
  ${readingsHtml(r, byYear, 'ch-readings')}
  ${ignoredLine(r)}
  ${presetOffer(uncountedLetters(r.ignored), readers)}
  <table class="compare-table chrono-table table-cards"><thead><tr>${['calendar', 'firstDate', 'lastDate', 'years'].map((c) => `<th scope="col">${t(`chrono.col.${c}`)}</th>`).join('')}</tr></thead>
  <tbody>${rows.join('')}</tbody></table>
</div>`;
}

function findHtml(r, name) {
  if (r.hits.length === 0) {
    return `<div class="empty chrono-none">${t('chrono.noneIn', { lines: groupedDigits(r.lines) })}</div>`;
  }
  const rows = r.hits.map((h) => `<tr${h.cue ? ' class="chrono-cue"' : ''}>
    <td data-label="${t('chrono.col.line')}">${shownDigits(h.line)}</td><td data-label="${t('chrono.col.hemistich')}">${h.part ? shownDigits(h.part) : '—'}</td><td data-label="${t('chrono.col.kind')}">${kindName(h.kind)}${h.cue ? ' ✦' : ''}</td>
    <td class="chrono-text" data-label="${t('chrono.col.text')}">${escapeHtml(h.text)}</td><td data-label="${t('chrono.col.value')}">${shownDigits(h.value)}</td>
    ${contract.calendars.map((c) => `<td data-label="${t(`calendar.short.${c.key}`)}">${yearsText(h.years?.[c.key])}</td>`).join('')}</tr>`);
  const more = r.total > r.hits.length ? ` ${t('chrono.firstShown', { count: groupedDigits(r.hits.length) })}` : '';
  return `<div class="output-wrap chrono-result">
  ${toolbar(findText(r), findCsv(r), name)}
  <div class="dim chrono-count">${t('chrono.foundIn', { total: groupedDigits(r.total), lines: groupedDigits(r.lines) })}${more}</div>
  ${stampLine(r.stamp, r.letters)}
  <div class="compare-wrap"><table class="compare-table chrono-table table-cards"><thead><tr>${['line', 'hemistich', 'kind', 'text', 'value'].map((c) => `<th scope="col">${t(`chrono.col.${c}`)}</th>`).join('')}${contract.calendars.map((c) => `<th scope="col">${t(`calendar.short.${c.key}`)}</th>`).join('')}</tr></thead>
  <tbody>${rows.join('')}</tbody></table></div>
</div>`;
}

function composeHtml(r) {
  const from = Number(r.offset);
  const pager = `<div class="actions no-print chrono-pager">
    <button type="button" class="btn-sm chrono-page" data-page="-1"${from === 0 ? ' disabled' : ''}>${t('chrono.previousPage')}</button>
    <span class="dim">${r.phrases.length ? t('chrono.range', { from: groupedDigits(from + 1), to: groupedDigits(from + r.phrases.length), total: groupedDigits(r.total) }) : ''}</span>
    <button type="button" class="btn-sm chrono-page" data-page="1"${from + r.phrases.length >= r.total ? ' disabled' : ''}>${t('chrono.nextPage')}</button>
  </div>`;
  const must = r.mustInclude ? ` ${t('chrono.afterTaking', { text: escapeHtml(r.mustInclude.text), value: shownDigits(r.mustInclude.value) })}` : '';
  const others = r.list === 'common' && r.totals.all > r.total ? ` ${t('chrono.withWholeList', { count: groupedDigits(r.totals.all) })}` : '';
  const head = `<div class="chrono-count">${t('chrono.composed', { total: groupedDigits(r.total), words: shownDigits(r.words), target: shownDigits(r.target) })}${must}${others}</div>`;
  if (r.phrases.length === 0) return `<div class="empty chrono-none">${head}</div>`;
  const cards = r.phrases.map((p) => `<li class="chrono-phrase">
    <span class="chrono-text">${escapeHtml(phraseText(r, p))}</span>
    <span class="dim">${p.words.map((w) => `<span${w.common ? ` class="chrono-common" title="${t('chrono.commonWord')}"` : ''}>${escapeHtml(w.text)} ${shownDigits(w.value)}</span>`).join(' + ')}</span></li>`);
  return `<div class="output-wrap chrono-result">
  ${toolbar(composeText(r), composeCsv(r), suggestedName(t('chrono.fileName'), String(r.year)))}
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
  const lettersChoice = (id) => field(t('chrono.letters'), `<select id="${id}" class="ch-letters">${options(LETTER_CHOICES.map((key) => [key, letterName(key)]), s.letters)}</select>`);

  function controls() {
    return `<div class="form-grid">
    ${ctx.rules.chooser('ch-rules')}
    ${field(t('chrono.col.calendar'), `<select id="ch-calendar">${options(calendars(), s.calendar)}</select>`)}
  </div>
  <div class="chrono-tools" role="group" aria-label="${t('chrono.tools')}">${TOOLS.map((id) => `<button type="button" class="btn-sm chrono-tool${id === s.tool ? ' active' : ''}" data-tool="${id}" aria-pressed="${id === s.tool}">${t(`chrono.tool.${id}`)}</button>`).join('')}</div>`;
  }

  function valueView() {
    return `<p class="dim no-print">${t('chrono.value.about')}</p>
  <div class="form-grid form-grid-1 no-print">${ctx.history.field('chrono', t('chrono.value.input'), 'ch-input', s.input, t('chrono.value.example'))}</div>
  <div class="no-print">${ctx.history.box('chrono')}</div>
  <div class="form-grid no-print">
    ${field(t('chrono.add'), textInput('ch-add', s.add, t('chrono.wordLetterNumber')))}
    ${field(t('chrono.subtract'), textInput('ch-sub', s.subtract, t('chrono.wordLetterNumber')))}
  </div>
  <div class="actions no-print">${runButton('ch-run', t('chrono.tool.value'), s.running)}</div>
  ${s.errors.value ? inlineError('chrono', s.errors.value, '') : s.results.value ? valueHtml(s.results.value, s.readers) : waiting()}`;
  }

  function findView() {
    const file = s.file === null ? '' : `<div class="dim chrono-file">${escapeHtml(t('chrono.fileOpened', { name: s.fileName, count: s.fileChars, encoding: s.fileEncoding }))}</div>`;
    const words = Array.from({ length: RUN_OF_WORDS.max - RUN_OF_WORDS.min + 1 }, (_, i) => [RUN_OF_WORDS.min + i, shownDigits(RUN_OF_WORDS.min + i)]);
    return `<p class="dim no-print">${t('chrono.find.about')}</p>
  <div class="form-grid form-grid-1 no-print">${field(t('chrono.col.text'), textArea('ch-text', s.text, ` rows="6" spellcheck="false" placeholder="${t('chrono.find.placeholder')}"`))}
  </div>
  <div class="actions no-print"><button type="button" class="btn-sm" id="ch-open">${t('chrono.openFile')}</button><input type="file" id="ch-file" accept=".txt,text/plain" hidden aria-label="${t('chrono.textFile')}"></div>
  ${file}
  <div class="form-grid no-print">
    ${field(t('chrono.find.year'), textInput('ch-year', s.year, t('chrono.yearExample', { year: shownDigits(791) }), NUMERIC))}
    ${field(t('chrono.find.from'), textInput('ch-from', s.from, shownDigits(600), NUMERIC))}
    ${field(t('chrono.find.to'), textInput('ch-to', s.to, shownDigits(1450), NUMERIC))}
    ${field(t('chrono.find.maxWords'), `<select id="ch-maxwords">${options(words, s.maxWords)}</select>`)}
    ${lettersChoice('ch-letters-find')}
  </div>
  <div class="actions no-print">${runButton('ch-find', t('chrono.find.run'), s.running)}</div>
  ${s.errors.find ? inlineError('chrono', s.errors.find, '') : s.results.find ? findHtml(s.results.find, s.findName) : waiting()}`;
  }

  function composeView() {
    const counts = [[1, 'one'], [2, 'two'], [3, 'three']].map(([n, word]) => [n, t(`chrono.compose.${word}`)]);
    return `<p class="dim no-print">${t('chrono.compose.about')}</p>
  <div class="form-grid no-print">
    ${field(t('chrono.col.year'), textInput('ch-cyear', s.cyear, t('chrono.yearExample', { year: shownDigits(791) }), NUMERIC))}
    ${field(t('chrono.compose.count'), `<select id="ch-words">${options(counts, s.words)}</select>`)}
    ${field(t('chrono.compose.must'), textInput('ch-must', s.must, t('chrono.compose.mustExample')))}
    <label class="inline check"><input type="checkbox" id="ch-whole-list"${s.wholeList ? ' checked' : ''}> ${t('chrono.compose.wholeList')}</label>
    ${lettersChoice('ch-letters-compose')}
  </div>
  <div class="actions no-print">${runButton('ch-compose', t('chrono.compose.run'), s.running)}</div>
  ${s.errors.compose ? inlineError('chrono', s.errors.compose, s.failure) : s.results.compose ? composeHtml(s.results.compose) : waiting()}`;
  }

  function view() {
    // Every tool is always drawn, the others hidden, so the fields bound when the tab shows stay bound.
    const panes = [['value', valueView], ['find', findView], ['compose', composeView]]
      .map(([id, draw]) => `<div class="chrono-pane" data-pane="${id}"${id === s.tool ? '' : ' hidden'}>${draw()}</div>`);
    return `<section class="panel">
  <h3>${t('tab.chrono')}</h3>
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
        announce(`✅ ${t('announce.ready')}`);
      },
      fail: (err) => {
        s.results[tool] = null;
        s.errors[tool] = errorLine(err);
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
      s.errors.find = t('chrono.find.noText');
      ctx.render();
      return;
    }
    s.findName = suggestedName(t('chrono.fileName'), s.fileName || s.year);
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
      s.errors.find = t('chrono.find.tooLarge', { size: shownDigits(LARGEST_TEXT / MEGABYTE) });
      ctx.render();
      return;
    }
    const read = await readTextFile(file);
    s.results.find = null;
    s.errors.find = read === null ? notATextSentence() : '';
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
    if (!(await copyFromButton(button, outputTexts.get(button.dataset.target) ?? ''))) showMessage([copyFailedText()]);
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
      saveCsv(outputTexts.get(button.dataset.target) ?? '', button.dataset.name || t('chrono.fileName'));
    });
  }

  return { view, bind, start };
}
