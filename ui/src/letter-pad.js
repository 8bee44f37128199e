// The on-screen letter pad, for whoever has no Persian or Arabic keyboard: one pad for the page, kept
// outside #app so renders leave it alone, opened by the button beside a text field and typing at that
// field's caret. Each key says the letter's name to a screen reader.

import { delegate } from './events.js';
import { t } from './i18n.js';

// The pad's words are the catalogue's `pad.*` (a group's name `pad.group.ID`); a key's name is the
// catalogue's `letterName.XXXX`, by the letter's code point.
const letterName = (ch) => t(`letterName.${ch.codePointAt(0).toString(16).padStart(4, '0')}`);

// The 28 in abjad order; the alphabet order below is the same letters rearranged.
const LETTERS = [...'ابجدهوزحطیکلمنسعفصقرشتثخذضظغ'];
const ALPHABET_ORDER = 'ابتثجحخدذرزسشصضطظعغفقکلمنوهی';

const GROUPS = [
  ['persian', [...'پچژگ']],
  ['urdu', [...'ٹڈڑںےۓۃہۂھ']],
  ['ottoman', ['ڭ']],
  ['more', ['ء', 'آ', 'ة', '\u200c']],
  ['marks', ['\u064E', '\u0650', '\u064F', '\u0651', '\u0652', '\u0670']],
];

const PAD_ID = 'letter-pad';
// A mark or the half-space shows on a dotted circle; on a key of its own it would show nothing.
const DOTTED_CIRCLE = '\u25CC';
const shownOn = (ch) => (/\p{M}/u.test(ch) ? DOTTED_CIRCLE + ch : ch === '\u200c' ? '|\u200c|' : ch);

let target = null;
let alphabetical = false;

function key(ch) {
  return `<button type="button" class="pad-key" data-char="${ch}" aria-label="${letterName(ch)}">${shownOn(ch)}</button>`;
}

function group(id, keys) {
  return `<div class="pad-group" role="group" aria-label="${t(`pad.group.${id}`)}">${keys.map(key).join('')}</div>`;
}

function lettersInOrder() {
  if (!alphabetical) return LETTERS;
  return [...ALPHABET_ORDER];
}

function padHtml() {
  const order = t(alphabetical ? 'pad.abjadOrder' : 'pad.alphabetOrder');
  return `<div class="pad-bar">
  <button type="button" class="pad-order btn-sm" aria-pressed="${alphabetical}">${order}</button>
  <button type="button" class="pad-close btn-sm">${t('save.close')}</button>
</div>
${group('letters', lettersInOrder())}
${GROUPS.map(([id, keys]) => group(id, keys)).join('\n')}`;
}

const isOpen = () => document.getElementById(PAD_ID)?.hidden === false;

// The button beside a text field (helpers.js puts it after the field's label); its markup says whether
// the pad is open for that field, so a render keeps it true.
export function padToggle(fieldId) {
  const expanded = isOpen() && target === fieldId;
  // The button is for pointers and touch; from the keyboard the field opens the pad (startLetterPad).
  return `<button type="button" class="pad-toggle" data-pad-for="${fieldId}" aria-controls="${PAD_ID}" aria-expanded="${expanded}" aria-label="${t('pad.open')}" title="${t('pad.shortcutHint')}" tabindex="-1">⌨</button>`;
}

function pad() {
  let el = document.getElementById(PAD_ID);
  if (!el) {
    el = document.createElement('div');
    el.id = PAD_ID;
    el.className = 'letter-pad';
    el.setAttribute('role', 'group');
    el.setAttribute('aria-label', t('pad.name'));
    el.hidden = true;
    document.body.append(el);
  }
  return el;
}

function markToggles(open) {
  for (const btn of document.querySelectorAll('.pad-toggle')) {
    btn.setAttribute('aria-expanded', String(open && btn.dataset.padFor === target));
  }
}

function open(fieldId) {
  target = fieldId;
  const el = pad();
  el.innerHTML = padHtml();
  el.hidden = false;
  document.body.classList.add('pad-open');
  // The page keeps room under its content for the pad, as tall as the pad is on this screen.
  document.body.style.setProperty('--pad-height', `${el.offsetHeight}px`);
  markToggles(true);
  // The field stays in sight above the pad (its scroll margin is the pad's height).
  document.getElementById(fieldId)?.closest('.pad-field')?.scrollIntoView({ block: 'nearest' });
  el.querySelector('.pad-key')?.focus({ preventScroll: true });
}

function close() {
  const el = pad();
  el.hidden = true;
  document.body.classList.remove('pad-open');
  markToggles(false);
  document.getElementById(target)?.focus({ preventScroll: true });
}

// Typed where the field's caret (or selection) was, and told to the page as typing is.
function typeInto(field, ch) {
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  field.setRangeText(ch, start, end, 'end');
  field.dispatchEvent(new Event('input', { bubbles: true }));
}

function press(button) {
  const field = document.getElementById(target);
  if (field) typeInto(field, button.dataset.char);
}

export function startLetterPad() {
  delegate('click', '.pad-toggle', (btn) => {
    if (isOpen() && target === btn.dataset.padFor) close();
    else open(btn.dataset.padFor);
  });
  const el = pad();
  el.addEventListener('click', (ev) => {
    const button = ev.target instanceof Element ? ev.target.closest('button') : null;
    if (!button) return;
    if (button.classList.contains('pad-key')) press(button);
    else if (button.classList.contains('pad-close')) close();
    else if (button.classList.contains('pad-order')) {
      alphabetical = !alphabetical;
      el.innerHTML = padHtml();
      el.querySelector('.pad-order').focus();
    }
  });
  // A tap on a key leaves focus (and a phone's caret) in the field.
  el.addEventListener('pointerdown', (ev) => {
    if (ev.target instanceof Element && ev.target.closest('.pad-key')) ev.preventDefault();
  });
  el.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape') close();
  });
  document.addEventListener('keydown', (ev) => {
    const field = ev.target;
    if (!(ev.altKey && ev.shiftKey && ev.code === 'KeyK') || !(field instanceof Element)) return;
    const toggle = field.closest('.pad-field')?.querySelector('.pad-toggle');
    if (!toggle) return;
    ev.preventDefault();
    open(toggle.dataset.padFor);
  });
}
