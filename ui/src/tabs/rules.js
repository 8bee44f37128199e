// Counting rules tab: start from a preset or a saved set, change values and options, name it, save, export,
// import and delete. The chosen set is what the summary, the comparison and the value search count with.

import contract from 'velmora:contract';
import { slice, isBlank } from '../state.js';
import { declaredArgument } from '../contract.js';
import { runCommand } from '../run.js';
import { errorText, errorCode } from '../errors.js';
import { escapeHtml, onClick, textArea } from '../helpers.js';
import { shownDigits, asciiDigits } from '../digits.js';
import { ruleKey } from '../rule-sets.js';
import { saveRuleSet, showMessage } from '../save-dialog.js';
import { delegate } from '../events.js';
import { t } from '../i18n.js';
import { openDialog } from '../dialog.js';

// A larger file is refused by the backend; saying so here spares sending it.
const LARGEST_IMPORT = declaredArgument(contract, 'rule_set_save', 'content').maxBytes;

const LETTERS = ['ا', 'ب', 'ج', 'د', 'ه', 'و', 'ز', 'ح', 'ط', 'ی', 'ک', 'ل', 'م', 'ن',
  'س', 'ع', 'ف', 'ص', 'ق', 'ر', 'ش', 'ت', 'ث', 'خ', 'ذ', 'ض', 'ظ', 'غ'];

// Each option as the program's table declares it: its key in the JSON form, what it decides, and its two
// choices (the first is the default's).
const OPTIONS = contract.ruleOptions;

// The page's words: each option labelled by what it decides (`ruleOption.KEY`, a mark shown on a tatweel,
// which alone it would not be), and what each of the two drop-downs at the top is for.

// «ٹ = ت» or «ھ = ۰», one letter a line.
export function extraText(extra) {
  return Object.entries(extra ?? {}).map(([letter, as]) => `${letter} = ${typeof as === 'number' ? shownDigits(as) : as}`).join('\n');
}

export function parseExtra(text) {
  const extra = {};
  for (const raw of String(text).split('\n')) {
    const line = raw.trim();
    if (!line) continue;
    const [letter, as] = line.split('=').map((part) => part.trim());
    if (!letter || as === undefined || as === '') return { error: t('rules.badLine', { line }) };
    const number = asciiDigits(as);
    extra[letter] = /^\d+$/.test(number) ? Number(number) : as;
  }
  return { extra };
}

function editorOf(set) {
  return {
    name: set.preset ? '' : set.name,
    values: Object.fromEntries(LETTERS.map((l) => [l, shownDigits(set.values?.[l] ?? 0)])),
    options: { ...set.options },
    extra: extraText(set.extra),
  };
}

export function createTab(ctx) {
  // from: the set the editor started from; base: that set's version when it is a saved one, {name, stamp},
  // which a save under the same name says it replaces; message: the last outcome, said in the status line.
  const s = slice({ from: '', editor: null, base: null, message: '', failed: false, running: false, conflict: false });

  function fill(set) {
    s.editor = editorOf(set);
    s.base = set.preset ? null : { name: set.name, stamp: set.stamp };
  }

  function current() {
    const from = ctx.rules.sets.find((set) => ruleKey(set) === s.from) ?? ctx.rules.sets[0];
    if (from && (!s.editor || !s.from)) {
      s.from = ruleKey(from);
      fill(from);
    }
    return from;
  }

  const savedNamed = (name) => ctx.rules.sets.find((set) => !set.preset && set.name === name) ?? null;

  // The version a save under `name` replaces: the one the editor started from, else the one listed.
  function replacing(name) {
    if (s.base?.name === name) return s.base.stamp;
    return savedNamed(name)?.stamp ?? '';
  }

  function valueGrid(editor) {
    return LETTERS.map((l, i) => `<label class="rule-value"><span class="rule-letter">${l}</span>
      <input type="text" inputmode="numeric" id="rv-${i}" data-letter="${l}" value="${escapeHtml(editor.values[l])}" aria-label="${t('rules.valueOf', { letter: l })}"></label>`).join('');
  }

  function optionFields(editor) {
    return OPTIONS.map(({ key, choices }) => `<label class="field"><span class="field-label">${escapeHtml(t(`ruleOption.${key}`))}</span>
      <select id="ro-${key}" data-option="${key}">${choices.map((c) => `<option value="${c.key}"${editor.options[key] === c.key ? ' selected' : ''}>${escapeHtml(t(`ruleOption.${key}.${c.key}`))}</option>`).join('')}</select></label>`).join('');
  }

  function view() {
    const from = current();
    if (!from || !s.editor) return `<section class="panel"><div class="empty">${t('rules.reading')}</div></section>`;
    const e = s.editor;
    const saved = ctx.rules.sets.filter((set) => !set.preset);
    const starts = ctx.rules.sets.map((set) => `<option value="${escapeHtml(ruleKey(set))}"${ruleKey(set) === s.from ? ' selected' : ''}>${escapeHtml(set.name)}</option>`).join('');
    const status = s.message
      ? `<div class="${s.failed ? 'inline-error' : 'status-ok'}" role="${s.failed ? 'alert' : 'status'}">${escapeHtml(s.message)}</div>`
      : '';
    return `<section class="panel">
  <h3>${t('tab.rules')}</h3>
  <p class="dim">${t('rules.about')}</p>
  <div class="form-grid">
    ${ctx.rules.chooser('r-chosen', t('rules.chosenHint'))}
    <div class="hinted-field"><label class="field"><span class="field-label">${t('rules.fromLabel')}</span><select id="r-from" aria-describedby="r-from-hint">${starts}</select></label>
      <div class="field-hint" id="r-from-hint">${t('rules.fromHint')}</div></div>
    <label class="field"><span class="field-label">${t('rules.newName')}</span><input type="text" id="r-name" value="${escapeHtml(e.name)}" placeholder="${t('rules.newNameExample')}" autocomplete="off"></label>
  </div>
  <fieldset class="rule-values"><legend>${t('rules.values', { count: shownDigits(28) })}</legend>${valueGrid(e)}</fieldset>
  <fieldset class="rule-options"><legend>${t('rules.options')}</legend><div class="form-grid">${optionFields(e)}</div></fieldset>
  <label class="field"><span class="field-label">${t('rules.extra')}</span>
    ${textArea('r-extra', e.extra, ` rows="4" spellcheck="false" placeholder="${escapeHtml(t('rules.extraExample'))}"`)}</label>
  <div class="actions">
    <button type="button" id="r-save" class="btn btn-primary"${s.running ? ' disabled' : ''}>${t('rules.save')}</button>
    <button type="button" id="r-export" class="btn">${t('rules.export')}</button>
    <label class="btn file-pick">${t('rules.import')}<input type="file" id="r-import" accept=".json,application/json" class="visually-hidden"></label>
    ${saved.length ? `<button type="button" id="r-delete" class="btn"${from.preset ? ' disabled' : ''}>${t('rules.delete', { name: escapeHtml(from.preset ? '—' : from.name) })}</button>` : ''}
  </div>
  ${damagedList()}
  ${status}
</section>`;
  }

  // A saved file that holds no sound set: what is wrong with it, and a way to delete it.
  function damagedList() {
    if (!ctx.rules.damaged.length) return '';
    const items = ctx.rules.damaged.map((d) => `<li><span class="inline-error">${escapeHtml(d.problem)}</span>
      <button type="button" class="btn-sm rule-damaged-delete" data-file="${escapeHtml(d.file)}">${t('rules.deleteFile')}</button></li>`).join('');
    return `<fieldset class="rule-damaged"><legend>${t('rules.damaged')}</legend>
  <p class="dim">${t('rules.damagedAbout')}</p>
  <ul>${items}</ul></fieldset>`;
  }

  function removeDamaged(file) {
    return runCommand(ctx, s, {
      ask: async () => {
        await ctx.invoke('rule_set_delete', { name: file });
        await ctx.rules.refresh();
      },
      show: () => noteDone(t('rules.damagedDeleted')),
      fail: noteFailure,
    });
  }

  function say(message, failed = false) {
    s.message = message;
    s.failed = failed;
    ctx.render();
  }

  // The editor as the JSON form; a field the page itself can tell is wrong is said before anything is sent.
  function editedSet() {
    const e = s.editor;
    const values = {};
    for (const l of LETTERS) {
      const digits = asciiDigits(String(e.values[l]).trim());
      if (!/^\d+$/.test(digits)) return { error: t('rules.badValue', { letter: l }) };
      values[l] = Number(digits);
    }
    const extra = parseExtra(e.extra);
    if (extra.error) return extra;
    return { set: { name: e.name.trim(), values, options: e.options, extra: extra.extra } };
  }

  const noteFailure = (err) => {
    s.message = errorText(err);
    s.failed = true;
    s.conflict = errorCode(err) === 'conflict';
  };
  const noteDone = (message) => {
    s.message = message;
    s.failed = false;
  };

  function store(content, done, replaces = '') {
    s.conflict = false;
    return runCommand(ctx, s, {
      ask: async () => {
        const saved = await ctx.invoke('rule_set_save', replaces ? { content, replaces } : { content });
        await ctx.rules.refresh();
        return saved;
      },
      show: (saved) => {
        s.from = saved.name;
        fill(saved);
        ctx.rules.choose(saved.name);
        noteDone(`${done} ${t('rules.stampIs', { stamp: saved.stamp })}`);
      },
      fail: noteFailure,
    });
  }

  async function save() {
    if (isBlank(s.editor.name)) return say(t('rules.needName'), true);
    const edited = editedSet();
    if (edited.error) return say(edited.error, true);
    const content = JSON.stringify(edited.set);
    const done = t('rules.saved');
    if (await store(content, done, replacing(edited.set.name)) !== false || !s.conflict) return undefined;
    // Neither version is dropped unless the user says which: the newer one as saved now, or this editor's.
    await ctx.rules.refresh();
    const newer = savedNamed(edited.set.name);
    const choice = await askAfterConflict(s.message, Boolean(newer));
    if (choice === 'load') {
      s.from = newer.name;
      fill(newer);
      return say(t('rules.conflictLoaded'));
    }
    if (choice === 'mine') return store(content, done, newer?.stamp ?? '');
    return undefined;
  }

  // Answers 'load', 'mine', or null to keep editing (also on Escape).
  function askAfterConflict(why, canLoad) {
    const html = `<div class="modal" role="dialog" aria-modal="true" aria-labelledby="dlg-title" aria-describedby="dlg-body">
  <h2 id="dlg-title" class="modal-title">${escapeHtml(t('rules.conflictTitle'))}</h2>
  <div id="dlg-body"><p class="modal-line">${escapeHtml(why)}</p></div>
  <div class="modal-actions">
    ${canLoad ? `<button type="button" id="rc-load" class="btn">${escapeHtml(t('rules.conflictLoad'))}</button>` : ''}
    <button type="button" id="rc-mine" class="btn">${escapeHtml(t('rules.conflictMine'))}</button>
    <button type="button" id="rc-keep" class="btn btn-primary">${escapeHtml(t('rules.conflictKeep'))}</button>
  </div>
</div>`;
    return openDialog(html, (dialog, finish) => {
      dialog.querySelector('#rc-load')?.addEventListener('click', () => finish('load'));
      dialog.querySelector('#rc-mine').addEventListener('click', () => finish('mine'));
      const keep = dialog.querySelector('#rc-keep');
      keep.addEventListener('click', () => finish(null));
      // Focus on the choice that changes nothing, so an Enter pressed too soon loses neither version.
      keep.focus();
    });
  }

  async function importFile(input) {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    if (file.size > LARGEST_IMPORT) return say(t('rules.importTooLarge'), true);
    return store(await file.text(), t('rules.imported', { name: file.name }));
  }

  function remove() {
    const from = current();
    if (!from || from.preset) return undefined;
    return runCommand(ctx, s, {
      ask: async () => {
        await ctx.invoke('rule_set_delete', { name: from.name });
        await ctx.rules.refresh();
      },
      show: () => {
        s.from = '';
        s.editor = null;
        noteDone(t('rules.deleted', { name: from.name }));
      },
      fail: noteFailure,
    });
  }

  function bind() {
    onClick('r-save', save);
    onClick('r-export', () => {
      const from = current();
      if (from) saveRuleSet(ruleKey(from), from.name);
      else showMessage([t('rules.chooseFirst')]);
    });
    onClick('r-delete', remove);
    document.getElementById('r-import')?.addEventListener('change', (ev) => importFile(ev.target));
    document.getElementById('r-name')?.addEventListener('input', (ev) => { s.editor.name = ev.target.value; });
    document.getElementById('r-extra')?.addEventListener('input', (ev) => { s.editor.extra = ev.target.value; });
  }

  function start() {
    delegate('change', '#r-from', (select) => {
      s.from = select.value;
      const from = ctx.rules.sets.find((set) => ruleKey(set) === s.from);
      if (from) fill(from);
      s.message = '';
      ctx.render();
    });
    delegate('input', '.rule-value input[data-letter]', (input) => { s.editor.values[input.dataset.letter] = input.value; });
    delegate('change', 'select[data-option]', (select) => { s.editor.options[select.dataset.option] = select.value; });
    delegate('click', '.rule-damaged-delete', (button) => removeDamaged(button.dataset.file));
  }

  return { view, bind, start };
}
