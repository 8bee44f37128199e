// Small building blocks every tab uses: escaping, output boxes, list toolbars, clipboard, input binding.

import { registerOutput, isBlank } from './state.js';
import { notLoadedText } from './errors.js';
import { asciiDigits } from './digits.js';
import { partsOf, reportIndex } from './report-parts.js';
import { padToggle } from './letter-pad.js';
import { liveValue } from './field-values.js';
import { t } from './i18n.js';

const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

export function escapeHtml(text) {
  return String(text ?? '').replace(/[&<>"']/g, (ch) => HTML_ESCAPES[ch]);
}

function saveButton(id, saveName, disabled) {
  return `<button type="button" class="btn-sm out-save" data-target="${id}" data-name="${escapeHtml(saveName)}" title="${t('output.saveTitle')}"${disabled ? ' disabled' : ''}>${t('output.save')}</button>`;
}

// The index of a text with two titles or more; each entry brings its part to the screen (report-view.js).
function reportIndexView(id, text) {
  const entries = reportIndex(partsOf(text));
  if (entries.length < 2) return '';
  const items = entries.map((e) => `<li class="report-index-${e.level}"><button type="button" class="report-jump" data-target="${id}" data-part="${e.index}">${escapeHtml(e.text)}</button></li>`);
  const heading = t('output.reportIndex');
  return `<details class="report-index"><summary>${heading}</summary><nav aria-label="${heading}"><ol>${items.join('')}</ol></nav></details>`;
}

// A result's text is put into its box after the render (report-view.js), a part at a time, never as markup:
// the page's markup stays small whatever the text's length. The box takes focus, so the keyboard reaches
// a report to select or copy from it. The reports stay in Persian, as the program writes them; in another
// language a line above the box says so.
export function outputBox(text, saveName, placeholder = t('output.placeholder')) {
  const empty = isBlank(text);
  const shown = empty ? placeholder : String(text);
  const id = registerOutput(shown);
  const off = empty ? ' disabled' : '';
  const box = empty
    ? `<pre class="output output-empty" dir="auto" tabindex="0">${escapeHtml(shown)}</pre>`
    : `<pre class="output" dir="auto" tabindex="0" data-report="${id}"></pre>`;
  const note = t('output.reportLanguage');
  return `<div class="output-wrap">
  ${note && `<p class="report-language dim">${escapeHtml(note)}</p>`}
  <div class="output-toolbar">
    <button type="button" class="btn-sm out-copy" data-target="${id}" title="${t('output.copyTitle')}"${off}>${t('output.copy')}</button>
    <button type="button" class="btn-sm out-print" title="${t('output.printTitle')}"${off}>${t('output.print')}</button>
    ${saveButton(id, saveName, empty)}
  </div>
  ${empty ? '' : reportIndexView(id, shown)}
  ${box}
</div>`;
}

export function listToolbar(items, saveName, label = t('list.all')) {
  if (!items || items.length === 0) return '';
  const id = registerOutput(items.join('\n'));
  return `<div class="output-toolbar list-toolbar">
  <button type="button" class="btn-sm out-copy" data-target="${id}" title="${t('list.copyTitle')}">${escapeHtml(t('list.copy', { label, count: items.length }))}</button>
  ${saveButton(id, saveName, false)}
</div>`;
}

// A card opens its word in the calculation tab (main.js answers its click and Enter).
// `isCommon` marks the words attested in real text (drawn after the word, so the card's text stays the word).
export function cardGrid(words, limit, isCommon = () => false) {
  const cards = words.slice(0, limit).map((w) => {
    const common = isCommon(w) ? ' data-common=""' : '';
    return `<div class="card" role="button" tabindex="0" data-word="${escapeHtml(w)}"${common} title="${t('card.title')}">${escapeHtml(w)}</div>`;
  });
  return `<div class="cards">${cards.join('')}</div>`;
}

// Digits of any script and spaces only: a number, which has no letters to calculate.
export function isOnlyDigits(text) {
  return /^\+?[0-9][0-9\s]*$/.test(asciiDigits(text).trim());
}

// Beside a not-loaded error, the way out: load the word list and run the tab's last request again.
export function notLoadedAction(tab, code) {
  if (code !== 'not_loaded') return '';
  return `<div class="not-loaded">
  <span>${escapeHtml(notLoadedText())}</span>
  <button type="button" class="btn btn-primary load-rerun" data-rerun="${escapeHtml(tab)}">${t('dict.loadButton')}</button>
</div>`;
}

export async function copyText(text) {
  try {
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // Permission refused or no secure context: fall through to the copy command.
  }
  let area = null;
  try {
    area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.top = '0';
    area.style.left = '0';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    return document.execCommand('copy') === true;
  } catch {
    return false;
  } finally {
    area?.remove();
  }
}

// Typing only updates state; rebuilding the page on every key would lose the caret.
export function bindInput(id, store) {
  const el = document.getElementById(id);
  if (!el) return;
  el.addEventListener('input', () => store(el.value));
}

export function onClick(id, handler) {
  const el = document.getElementById(id);
  if (el) el.addEventListener('click', handler);
}

// Enter in a tab's field runs the tab, as its button would.
export function onEnter(id, handler) {
  const el = document.getElementById(id);
  if (!el) return;
  el.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter' && !ev.isComposing) {
      ev.preventDefault();
      handler();
    }
  });
}

// A text field (one textInput or textarea, not a number's) gets the letter pad's button beside it, outside
// its label so the field's name stays the label's words.
const TEXT_FIELD = /^\s*<(?:input type="text"|textarea) id="([^"]+)"(?![^>]*inputmode="numeric")/;
export const NUMERIC = ' inputmode="numeric"';

export function field(label, inner, extraClass = '') {
  const labelled = `<label class="field${extraClass ? ' ' + extraClass : ''}"><span class="field-label">${label}</span>${inner}</label>`;
  const padFor = TEXT_FIELD.exec(inner)?.[1];
  return padFor ? `<div class="pad-field">${labelled}${padToggle(padFor)}</div>` : labelled;
}

// `attrs`: attribute markup added as it is (the recent-inputs list's, from history.js).
export function textInput(id, value, placeholder = '', attrs = '') {
  const ph = placeholder ? ` placeholder="${escapeHtml(placeholder)}"` : '';
  return `<input type="text" id="${id}"${liveValue(id, value)}${ph}${attrs} autocomplete="off" spellcheck="false">`;
}

// `attrs`: attribute markup added as it is (rows, placeholder).
export function textArea(id, value, attrs = '') {
  return `<textarea id="${id}"${attrs}${liveValue(id, value)}></textarea>`;
}

// While its command runs the button is disabled and marked busy, which draws it working (a first call
// may wait for the core to load).
export function runButton(id, label, busy, cls = 'btn btn-primary') {
  return `<button type="button" id="${id}" class="${cls}"${busy ? ' disabled aria-busy="true"' : ''}>${label}</button>`;
}

export function options(list, current) {
  return list
    .map(([value, label]) => `<option value="${escapeHtml(value)}"${String(value) === String(current) ? ' selected' : ''}>${escapeHtml(label)}</option>`)
    .join('');
}

// What the page has to say about an input before or beside its answer: a refusal, or what was not counted.
export function notice(text) {
  if (!text) return '';
  return `<div class="notice" role="status">⚠ ${escapeHtml(text)}</div>`;
}

// A list tab's error shown in place of an alert, with the way out when it is the not-loaded one.
export function inlineError(tab, text, code) {
  if (!text) return '';
  return notLoadedAction(tab, code) || `<div class="inline-error" role="alert">${escapeHtml(text)}</div>`;
}
