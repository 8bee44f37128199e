// Texts tab: the user's own texts (a Quran in the sura|verse|text form, a divan, a text of lines) added
// from files, searched by value under the page's counting rules, each hit with its reference and the verse
// around it; the value of any verse with its letter account, and the text's chronograms.

import contract from 'velmora:contract';
import { slice, registerOutput, outputTexts, isBlank } from '../state.js';
import { errorText, errorCode } from '../errors.js';
import { declaredArgument } from '../contract.js';
import { runCommand } from '../run.js';
import { escapeHtml, bindInput, onClick, onEnter, field, textInput, runButton, options, inlineError } from '../helpers.js';
import { shownDigits } from '../digits.js';
import { delegate } from '../events.js';
import { suggestedName } from '../file-names.js';
import { saveCsv } from '../save-dialog.js';
import { csvTable } from '../csv.js';
import { announce } from '../announce.js';
import { readTextFile, notATextSentence } from '../text-file.js';
import { askToConfirm } from '../dialog.js';
import { rulesSum, rulesNotes } from '../summary.js';
import { yearsText } from './chrono.js';
import { T, placeText, hitKind } from './texts-words.js';
import { t } from '../i18n.js';

const PAGE = declaredArgument(contract, 'text_search', 'limit').default;
const RUN_OF_WORDS = declaredArgument(contract, 'text_search', 'maxWords');
// Larger files are refused by the backend; saying so here spares sending them.
const LARGEST_TEXT = declaredArgument(contract, 'text_add', 'content').maxBytes;
const MEGABYTE = 1024 * 1024;

// The verse as written, the hit's words marked; `begin` and `end` count UTF-16 units, as slice() does.
function markedVerse(hit) {
  const verse = String(hit.verse);
  return `${escapeHtml(verse.slice(0, hit.begin))}<mark class="text-hit">${escapeHtml(verse.slice(hit.begin, hit.end))}</mark>${escapeHtml(verse.slice(hit.end))}`;
}

const groupOf = (at) => at.sura ?? at.poem ?? '';
const numberOf = (at) => at.verse ?? at.couplet ?? at.line;

function searchText(r) {
  const lines = [`${T.found(r)} (${r.stamp})`];
  for (const h of r.hits) lines.push(`${h.ref} ${placeText(r.kind, h.at)}: «${h.text}» = ${h.value}`);
  return lines.join('\n') + '\n';
}

function searchCsv(r) {
  const rows = [T.csvHead];
  for (const h of r.hits) {
    rows.push([h.ref, groupOf(h.at), numberOf(h.at), h.at.hemistich ?? '', hitKind(r.kind, h), h.text, h.value, r.stamp]);
  }
  return csvTable(rows);
}

function chronoCsv(r) {
  const years = (span) => (span ? (span[0] === span[1] ? String(span[0]) : span.join('–')) : '');
  const rows = [T.chronoCsvHead];
  for (const h of r.hits) {
    const at = h.at ?? {};
    rows.push([h.ref ?? '', groupOf(at), numberOf(at) ?? '', h.text, h.value, ...contract.calendars.map((c) => years(h.years?.[c.key])), r.stamp]);
  }
  return csvTable(rows);
}

function valueText(r, kind) {
  const lines = [`${r.ref} ${placeText(kind, r.at)}`, r.text, T.refSum(r)];
  if (r.breakdown?.rules) lines.push(rulesSum(r.breakdown.rules), ...rulesNotes(r.breakdown.rules));
  return lines.join('\n') + '\n';
}

// Copy, save and print act on the text given; the CSV buttons, when there is a table, on its CSV.
function toolbar(text, csv, name) {
  const id = registerOutput(text);
  const csvButtons = csv ? (() => {
    const csvId = registerOutput(csv);
    return `<button type="button" class="btn-sm out-copy" data-target="${csvId}" title="${T.csvCopyTitle}">${T.csvCopy}</button>
    <button type="button" class="btn-sm texts-csv-save" data-target="${csvId}" data-name="${escapeHtml(name)}" title="${T.csvSaveTitle}">${T.csvSave}</button>`;
  })() : '';
  return `<div class="output-toolbar no-print">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="${T.copyTitle}">${T.copy}</button>
    <button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(name)}" title="${T.saveTitle}">${T.save}</button>
    ${csvButtons}
    <button type="button" class="btn-sm out-print" title="${T.printTitle}">${T.print}</button>
  </div>`;
}

const stampLine = (stamp) => `<div class="dim texts-stamp">${T.stamp}<span class="stamp">${escapeHtml(stamp)}</span></div>`;
// Wrapped, so a phone's card shows the reference and its place as one item beside the column's name.
const refCell = (kind, h) => `<div><bdi class="texts-ref" dir="ltr">${shownDigits(h.ref)}</bdi><div class="dim">${escapeHtml(placeText(kind, h.at))}</div></div>`;

function searchHtml(r) {
  if (r.hits.length === 0 && r.total === 0) return `<div class="empty texts-none">${escapeHtml(T.nothing(r))}</div>`;
  const from = Number(r.offset);
  const rows = r.hits.map((h) => `<tr>
    <td data-label="${T.columns[0]}">${refCell(r.kind, h)}</td><td data-label="${T.columns[1]}">${escapeHtml(hitKind(r.kind, h))}</td>
    <td data-label="${T.columns[2]}"><span class="text-verse">${markedVerse(h)}</span></td><td class="texts-value" data-label="${T.columns[3]}">${shownDigits(h.value)}</td>
    <td class="no-print"><button type="button" class="btn-sm texts-ref-of" data-ref="${escapeHtml(h.ref)}">${T.valueOf}</button></td></tr>`);
  const shown = r.total > r.hits.length ? T.shown(from + 1, from + r.hits.length) : '';
  const pager = r.total > PAGE ? `<div class="actions no-print texts-pager">
    <button type="button" class="btn-sm texts-page" data-page="-1"${from === 0 ? ' disabled' : ''}>${T.previous}</button>
    <button type="button" class="btn-sm texts-page" data-page="1"${from + r.hits.length >= r.total ? ' disabled' : ''}>${T.next}</button>
  </div>` : '';
  const head = T.columns.map((c) => `<th scope="col">${c}</th>`).join('');
  return `<div class="output-wrap texts-result">
  ${toolbar(searchText(r), searchCsv(r), suggestedName(T.fileName, `${r.collection} ${r.from}`))}
  <div class="texts-count">${escapeHtml(T.found(r))}${shown}</div>
  ${stampLine(r.stamp)}
  <div class="compare-wrap"><table class="compare-table texts-table table-cards"><thead><tr>${head}<th scope="col" class="no-print"><span class="visually-hidden">${T.refColumn}</span></th></tr></thead>
  <tbody>${rows.join('')}</tbody></table></div>
  ${pager}
</div>`;
}

function chronoHtml(r, kind) {
  if (r.hits.length === 0) return `<div class="empty texts-none">${escapeHtml(T.chronoNone(r))}</div>`;
  const [ref, text, value] = T.chronoColumns;
  const rows = r.hits.map((h) => `<tr><td data-label="${ref}">${h.ref ? refCell(kind, h) : '—'}</td><td data-label="${text}"><span class="texts-text">${escapeHtml(h.text)}</span></td>
    <td data-label="${value}">${shownDigits(h.value)}</td>${contract.calendars.map((c) => `<td data-label="${t(`calendar.short.${c.key}`)}">${yearsText(h.years?.[c.key])}</td>`).join('')}</tr>`);
  const lines = [T.chronoCount(r), ...r.hits.map((h) => `${h.ref ?? ''} «${h.text}» = ${h.value}`)];
  return `<div class="output-wrap texts-chrono">
  ${toolbar(lines.join('\n') + '\n', chronoCsv(r), suggestedName(T.chronoFileName, r.collection))}
  <div class="texts-count">${escapeHtml(T.chronoCount(r))}</div>
  ${stampLine(r.stamp)}
  <div class="compare-wrap"><table class="compare-table texts-table table-cards"><thead><tr>${T.chronoColumns.map((c) => `<th scope="col">${c}</th>`).join('')}${contract.calendars.map((c) => `<th scope="col">${t(`calendar.short.${c.key}`)}</th>`).join('')}</tr></thead>
  <tbody>${rows.join('')}</tbody></table></div>
</div>`;
}

function valueHtml(r, kind) {
  const rules = r.breakdown?.rules;
  const notes = rules ? rulesNotes(rules).map((n) => `<li>${escapeHtml(n)}</li>`).join('') : '';
  return `<div class="output-wrap texts-ref-value">
  ${toolbar(valueText(r, kind), '', suggestedName(T.fileName, `${r.collection} ${r.ref}`))}
  <div class="texts-count"><bdi class="texts-ref" dir="ltr">${shownDigits(r.ref)}</bdi> — ${escapeHtml(placeText(kind, r.at))}</div>
  <div class="text-verse texts-verse">${escapeHtml(r.text)}</div>
  <div class="texts-sum">${escapeHtml(T.refSum(r))}</div>
  ${rules ? `<div class="letter-sum">${escapeHtml(rulesSum(rules))}</div>` : ''}
  ${notes ? `<ul class="rules-notes">${notes}</ul>` : ''}
</div>`;
}

export function createTab(ctx) {
  const s = slice({
    listed: false, texts: [], damaged: [], listError: '', collection: '',
    addName: '', note: '', libraryError: '', libraryFailure: '',
    mode: 'value', value: '', from: '', to: '', unit: 'run', maxWords: RUN_OF_WORDS.default,
    result: null, error: '', failure: '', chrono: null, ref: '', refResult: null, refError: '',
    running: false,
    // What was last asked, less the rules: a change of rules asks it again under the new ones.
    asked: { search: null, chrono: null, ref: null },
  });
  const chosen = () => s.texts.find((t) => t.name === s.collection) ?? null;

  async function refresh() {
    try {
      const list = await ctx.invoke('texts_list', {});
      const entries = Array.isArray(list) ? list.filter((t) => t && typeof t === 'object') : [];
      // A Quran text first when there is one, the rest by name as listed.
      const texts = entries.filter((t) => !t.damaged && typeof t.name === 'string');
      s.texts = [...texts.filter((t) => t.kind === 'quran'), ...texts.filter((t) => t.kind !== 'quran')];
      s.damaged = entries.filter((t) => t.damaged && typeof t.file === 'string');
      s.listError = '';
    } catch (err) {
      s.listError = T.error + errorText(err);
    }
    s.listed = true;
    if (!chosen()) s.collection = s.texts[0]?.name ?? '';
    ctx.render();
  }

  function libraryView() {
    if (!s.listed) return `<div class="empty">${T.reading}</div>`;
    const empty = s.texts.length === 0
      ? `<div class="texts-empty"><p><b>${T.none}</b></p><p>${escapeHtml(T.howToAdd)}</p><p class="dim">${escapeHtml(T.noQuran)}</p></div>`
      : '';
    const list = s.texts.map((t) => [t.name, T.entry(t)]);
    const choice = s.texts.length ? `<div class="form-grid">
    ${field(T.chosen, `<select id="t-collection">${options(list, s.collection)}</select>`)}
    <div class="actions"><button type="button" class="btn" id="t-delete">${escapeHtml(T.remove(s.collection))}</button></div>
  </div>
  <div class="dim texts-about">${escapeHtml(T.about(chosen()))}</div>` : '';
    return `${empty}${inlineError('texts', s.listError, '')}${choice}${damagedView()}`;
  }

  function damagedView() {
    if (!s.damaged.length) return '';
    const items = s.damaged.map((d) => `<li><bdi dir="ltr">${escapeHtml(d.file)}</bdi>: <span class="inline-error">${escapeHtml(d.problem)}</span>
      <button type="button" class="btn-sm texts-damaged-delete" data-file="${escapeHtml(d.file)}">${T.damagedDelete}</button></li>`).join('');
    return `<fieldset class="texts-damaged"><legend>${T.damaged}</legend><p class="dim">${T.damagedAbout}</p><ul>${items}</ul></fieldset>`;
  }

  function addView() {
    const status = s.libraryError
      ? inlineError('texts', s.libraryError, s.libraryFailure)
      : (s.note ? `<div class="status-ok" role="status">${escapeHtml(s.note)}</div>` : '');
    return `<div class="form-grid no-print">${field(T.addName, textInput('t-add-name', s.addName, T.addNameHint))}</div>
  <div class="actions no-print"><button type="button" class="btn" id="t-add"${s.running ? ' disabled' : ''}>${T.addFile}</button>
    <input type="file" id="t-file" accept=".txt,text/plain" hidden aria-label="${T.fileLabel}"></div>
  <div id="t-add-status">${status}</div>`;
  }

  function searchView() {
    const words = Array.from({ length: RUN_OF_WORDS.max - RUN_OF_WORDS.min + 1 }, (_, i) => [RUN_OF_WORDS.min + i, shownDigits(RUN_OF_WORDS.min + i)]);
    const text = chosen();
    let answer = `<div class="empty">${T.waiting}</div>`;
    if (s.error) answer = inlineError('texts', s.error, s.failure);
    else if (s.result || s.chrono) answer = (s.result ? searchHtml(s.result) : '') + (s.chrono ? chronoHtml(s.chrono, text?.kind) : '');
    return `<fieldset class="texts-search no-print"${text ? '' : ' disabled'}><legend class="visually-hidden">${T.search}</legend>
  <div class="form-grid">
    ${ctx.rules.chooser('t-rules')}
    ${field(T.mode, `<select id="t-mode">${options(T.modes, s.mode)}</select>`)}
    ${field(T.unit, `<select id="t-unit">${options(T.units, s.unit)}</select>`)}
    ${field(T.maxWords, `<select id="t-maxwords">${options(words, s.maxWords)}</select>`)}
  </div>
  <div data-mode="value"${s.mode === 'value' ? '' : ' hidden'}>
    <div class="form-grid">${ctx.history.field('texts', T.value, 't-value', s.value, T.valueHint)}</div>
    ${ctx.history.box('texts')}
  </div>
  <div data-mode="range"${s.mode === 'range' ? '' : ' hidden'}><div class="form-grid">
    ${field(T.from, textInput('t-from', s.from, T.fromHint))}
    ${field(T.to, textInput('t-to', s.to, T.toHint))}
  </div></div>
  <div class="actions">${runButton('t-search', T.search, s.running)}${runButton('t-chrono', T.chrono, s.running, 'btn')}</div>
</fieldset>
${answer}`;
  }

  function refView() {
    const kind = chosen()?.kind ?? 'quran';
    const answer = s.refError ? inlineError('texts', s.refError, '') : (s.refResult ? valueHtml(s.refResult, s.refResult.kind) : '');
    return `<h4>${T.refTitle}</h4>
  <div class="form-grid no-print">${field(T.refLabel, textInput('t-ref', s.ref, T.refHints[kind]))}</div>
  <div class="actions no-print">${runButton('t-ref-run', T.refRun, s.running || !chosen(), 'btn')}</div>
  ${answer}`;
  }

  function view() {
    return `<section class="panel texts-panel">
  <h3>${T.heading}</h3>
  <p class="dim no-print">${T.intro}</p>
  <div class="no-print">${libraryView()}</div>
  ${addView()}
  ${searchView()}
  ${refView()}
</section>`;
  }

  // One request of the tab; the answer's kind comes with it, so it is drawn as the text it came from.
  function call(what, args, { history, show }) {
    s.asked[what] = args;
    const rules = ctx.rules.chosen;
    const ask = { search: 'text_search', chrono: 'chronogram_find', ref: 'text_value' }[what];
    return runCommand(ctx, s, {
      history,
      start: () => {
        if (what === 'ref') s.refError = '';
        else s.error = '';
      },
      ask: () => ctx.invoke(ask, { ...args, rules }),
      show: (value) => {
        show(value);
        announce(T.ready);
      },
      fail: (err) => {
        if (what === 'ref') {
          s.refResult = null;
          s.refError = T.error + errorText(err);
        } else {
          s.result = null;
          s.chrono = null;
          s.error = T.error + errorText(err);
          s.failure = errorCode(err);
        }
      },
    });
  }

  // What the search and the chronograms ask for: one value or a range, or why neither can be asked.
  function query(valueKey) {
    if (!chosen()) return { refused: T.noText };
    if (s.mode === 'value') return isBlank(s.value) ? { refused: T.noValue } : { args: { [valueKey]: s.value.trim() } };
    if (isBlank(s.from) || isBlank(s.to)) return { refused: T.noRange };
    return { args: { from: s.from.trim(), to: s.to.trim() } };
  }

  function refuse(text) {
    s.result = null;
    s.chrono = null;
    s.error = text;
    s.failure = '';
    ctx.render();
  }

  function search(offset = 0) {
    const { args, refused } = query('value');
    if (refused) return refuse(refused);
    const history = s.mode === 'value' ? { tab: 'texts', input: s.value.trim() } : undefined;
    return call('search', { collection: s.collection, ...args, unit: s.unit, maxWords: Number(s.maxWords), offset, limit: PAGE }, {
      history,
      show: (value) => {
        s.result = value;
        s.chrono = null;
      },
    });
  }

  async function turn(step) {
    const asked = s.asked.search;
    if (!asked || !s.result) return;
    const done = await call('search', { ...asked, offset: Math.max(0, Number(s.result.offset) + step * PAGE) }, {
      show: (value) => { s.result = value; },
    });
    if (done) document.querySelector('.texts-result')?.scrollIntoView({ block: 'start' });
  }

  function chronograms() {
    const { args, refused } = query('year');
    if (refused) return refuse(refused);
    return call('chrono', { collection: s.collection, ...args, maxWords: Number(s.maxWords) }, {
      show: (value) => { s.chrono = value; },
    });
  }

  function valueOf(ref = s.ref) {
    if (!chosen()) return undefined;
    if (isBlank(ref)) {
      s.refResult = null;
      s.refError = T.noRef;
      ctx.render();
      return undefined;
    }
    s.ref = ref;
    const kind = chosen().kind;
    return call('ref', { collection: s.collection, ref: ref.trim() }, {
      show: (value) => { s.refResult = { ...value, kind }; },
    });
  }

  // Every answer shown is asked again under the rules just chosen, one after another.
  async function recount() {
    const shown = { search: s.result, chrono: s.chrono, ref: s.refResult };
    const stores = {
      search: (value) => { s.result = value; },
      chrono: (value) => { s.chrono = value; },
      ref: (value) => { s.refResult = { ...value, kind: s.refResult?.kind }; },
    };
    for (const what of ['search', 'chrono', 'ref']) {
      if (shown[what] && s.asked[what]) await call(what, s.asked[what], { show: stores[what] });
    }
  }

  function forget() {
    s.result = null;
    s.chrono = null;
    s.refResult = null;
    s.error = '';
    s.refError = '';
  }

  async function addFile(input) {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return undefined;
    s.note = '';
    s.libraryFailure = '';
    if (file.size > LARGEST_TEXT) {
      s.libraryError = T.tooBig(LARGEST_TEXT / MEGABYTE);
      ctx.render();
      return undefined;
    }
    const read = await readTextFile(file);
    if (read === null) {
      s.libraryError = notATextSentence();
      ctx.render();
      return undefined;
    }
    const name = isBlank(s.addName) ? file.name.replace(/\.[^.]*$/, '') : s.addName.trim();
    return runCommand(ctx, s, {
      ask: async () => {
        const added = await ctx.invokeWithFile('text_add', { name }, 'content', read.body);
        await refresh();
        return added;
      },
      show: (added) => {
        s.collection = added.name;
        s.addName = '';
        s.libraryError = '';
        s.note = T.added(added);
        forget();
      },
      fail: (err) => {
        s.libraryError = T.error + errorText(err);
        s.libraryFailure = errorCode(err);
      },
    });
  }

  // `name`: a text's name, or a damaged file's own; `shown`: what the question calls it.
  async function remove(name, shown) {
    if (!(await askToConfirm(T.confirmTitle, [T.confirmLine(shown)], T.confirmYes))) return undefined;
    return runCommand(ctx, s, {
      ask: async () => {
        await ctx.invoke('text_delete', { name });
        await refresh();
      },
      show: () => {
        s.libraryError = '';
        s.note = T.deleted(shown);
        if (!chosen() || s.asked.search?.collection === name) forget();
      },
      fail: (err) => {
        s.note = '';
        s.libraryError = T.error + errorText(err);
        s.libraryFailure = errorCode(err);
      },
    });
  }

  function bind() {
    // Asked each time the tab shows rather than at start: another window may have added or deleted a text.
    refresh();
    const select = (id, store) => document.getElementById(id)?.addEventListener('change', (ev) => {
      store(ev.target.value);
      ctx.render();
    });
    select('t-mode', (v) => { s.mode = v; });
    select('t-unit', (v) => { s.unit = v; });
    select('t-maxwords', (v) => { s.maxWords = Number(v); });
    bindInput('t-add-name', (v) => { s.addName = v; });
    document.getElementById('t-file')?.addEventListener('change', (ev) => addFile(ev.target));
    onClick('t-add', () => document.getElementById('t-file')?.click());
    const storeValue = (v) => { s.value = v; };
    bindInput('t-value', storeValue);
    ctx.history.bind('texts', 't-value', storeValue);
    bindInput('t-from', (v) => { s.from = v; });
    bindInput('t-to', (v) => { s.to = v; });
    onClick('t-search', () => search(0));
    for (const id of ['t-value', 't-from', 't-to']) onEnter(id, () => search(0));
    onClick('t-chrono', chronograms);
    bindInput('t-ref', (v) => { s.ref = v; });
    onClick('t-ref-run', () => valueOf());
    onEnter('t-ref', () => valueOf());
  }

  // The choice of text, rows, pages and the damaged list come and go without the tab being built again.
  function start() {
    ctx.rules.onChange(recount);
    delegate('change', '#t-collection', (select) => {
      s.collection = select.value;
      forget();
      ctx.render();
    });
    delegate('click', '#t-delete', () => remove(s.collection, s.collection));
    delegate('click', '.texts-page[data-page]', (button) => turn(Number(button.dataset.page)));
    delegate('click', '.texts-ref-of[data-ref]', (button) => {
      const field = document.getElementById('t-ref');
      if (field) field.value = button.dataset.ref;
      valueOf(button.dataset.ref);
    });
    delegate('click', '.texts-damaged-delete[data-file]', (button) => remove(button.dataset.file, button.dataset.file));
    delegate('click', '.texts-csv-save', (button) => saveCsv(outputTexts.get(button.dataset.target) ?? '', button.dataset.name || T.fileName));
  }

  return { view, bind, start };
}
