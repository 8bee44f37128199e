// Arabic presentation forms and ligatures (as PDFs and old word processors write them) put back into their
// letters in the field itself, so what is shown, the summary and the full report all read the same letters;
// one line says how many were put back, with a button that restores the text as it came.

import { slice } from './state.js';
import { escapeHtml } from './helpers.js';
import { delegate } from './events.js';
import { t } from './i18n.js';

const PRESENTATION_FORM = /[\uFB50-\uFDFF\uFE70-\uFEFF]/g;

// The text with each presentation form replaced by its letters, and how many were replaced; a code point
// of those blocks that decomposes to nothing else (a noncharacter, the byte-order mark) stays.
export function withLetters(text) {
  let count = 0;
  const converted = String(text).replace(PRESENTATION_FORM, (form) => {
    const letters = form.normalize('NFKD');
    if (letters !== form) count += 1;
    return letters;
  });
  return { text: converted, count };
}

function isTextField(el) {
  return (el instanceof HTMLInputElement && el.type === 'text') || el instanceof HTMLTextAreaElement;
}

// `nav`: which tab shows, as the line belongs to the tab whose text was converted.
export function createFormLetters({ nav, render }) {
  // restore(): puts the text back as it came; field: the id of the field it came into, if it came into one.
  const s = slice({ tab: '', count: 0, field: '', restore: null });
  // Fields whose text was restored: what is then typed into them is left as it is, until the next paste.
  const kept = new Set();
  let restoring = false;

  // Said by the caller's next render.
  function converted(count, restore, field = '') {
    Object.assign(s, { tab: nav.tab, count, restore, field });
  }

  function forget() {
    Object.assign(s, { tab: '', count: 0, field: '', restore: null });
  }

  // Runs before the tab's own handler (capture), so the tab stores the letters and never the forms.
  function onInput(ev) {
    const el = ev.target;
    if (restoring || !isTextField(el) || !el.id || !document.getElementById('app')?.contains(el)) return;
    const pasted = typeof ev.inputType === 'string' && ev.inputType.startsWith('insertFrom');
    if (pasted) kept.delete(el.id);
    // A redraw now would put the tab's old text back into the field: it waits for the tab's own handler.
    if (s.field === el.id) {
      forget();
      setTimeout(render);
    }
    if (kept.has(el.id)) return;
    const original = el.value;
    const { text, count } = withLetters(original);
    if (count === 0) return;
    const caret = withLetters(original.slice(0, el.selectionStart ?? original.length)).text.length;
    el.value = text;
    el.setSelectionRange?.(caret, caret);
    const id = el.id;
    converted(count, () => {
      const field = document.getElementById(id);
      if (!field) return;
      kept.add(id);
      field.value = original;
      restoring = true;
      try {
        field.dispatchEvent(new Event('input', { bubbles: true }));
      } finally {
        restoring = false;
      }
      field.focus();
    }, id);
    setTimeout(render);
  }

  function start() {
    document.addEventListener('input', onInput, true);
    delegate('click', '#forms-restore', () => {
      const restore = s.restore;
      forget();
      restore?.();
      render();
    });
  }

  // The line above the tab's panel, while the text it speaks of is the one in the tab.
  function notice(tab) {
    if (s.count === 0 || s.tab !== tab) return '';
    return `<div class="notice forms-notice" id="forms-notice" role="status">${escapeHtml(t('forms.folded', { count: s.count }))}
  <button type="button" class="btn-sm" id="forms-restore">${t('forms.restore')}</button></div>`;
  }

  return { start, notice, converted };
}
