// The calculation tab's summary above the report: totals in every system and the letters added up one by one.

import { registerOutput } from './state.js';
import { escapeHtml, options, persianDigits } from './helpers.js';
import { csvRecord } from './csv.js';
import { hasCountedLetter, counts, countedLetters } from './ignored.js';

function selectedSystem(breakdown, key) {
  return breakdown.systems.find((s) => s.key === key) ?? breakdown.systems[0];
}

// Beyond this many letters the sum on the page is folded; the copied summary keeps all of them.
export const SHOWN_TERMS = 40;

// «م (۴۰) + ح (۸) + م (۴۰) + د (۴) = ۹۲»: every counted letter in the order typed, its value in brackets
// so that «ا (۱)» cannot read as ۱۱. `limit` folds the rest into one term that says how many, as does
// the end of a long text's list, which the backend cuts short.
export function letterSum(breakdown, system, limit = Infinity) {
  const shown = breakdown.letters.filter(counts).slice(0, limit);
  const terms = shown.map((l) => `${l.letter} (${persianDigits(l.values[system.key] ?? 0)})`);
  const rest = Math.max(0, countedLetters(breakdown) - shown.length);
  if (rest > 0) terms.push(`… ${persianDigits(rest)} حرف دیگر`);
  return `${terms.join(' + ')} = ${persianDigits(system.total)}`;
}

export function summaryText(breakdown, systemKey) {
  const system = selectedSystem(breakdown, systemKey);
  return [
    `خلاصه «${breakdown.normalized}»`,
    ...breakdown.systems.map((s) => `${s.name}: ${persianDigits(s.total)}${s.letters ? ` «${s.letters}»` : ''}`),
    `حروف (${system.name}): ${letterSum(breakdown, system)}`,
  ].join('\n');
}

// Machine-readable, so ASCII digits; the columns follow the backend's system list, headed by their names.
export function breakdownCsv(breakdown) {
  const keys = breakdown.systems.map((s) => s.key);
  const rows = breakdown.letters.map((l) => csvRecord([l.letter, ...keys.map((k) => l.values[k] ?? 0)]));
  return [csvRecord(['حرف', ...breakdown.systems.map((s) => s.name)]), ...rows].join('\n') + '\n';
}

// Only the kabir total comes written in abjad letters.
function lettersOf(system) {
  if (!system.letters) return '';
  return `\n      <span class="number-letters-value" title="به حروف ابجد">${escapeHtml(system.letters)}</span>`;
}

function totals(breakdown) {
  return breakdown.systems
    .map((s, i) => `<div class="total${i === 0 ? ' total-main' : ''}" data-system="${escapeHtml(s.key)}">
      <span class="total-name">${escapeHtml(s.name)}</span>
      <span class="total-value">${escapeHtml(persianDigits(s.total))}</span>${lettersOf(s)}
    </div>`)
    .join('');
}

// `systemKey`: the system whose values the letter-by-letter sum shows (the #c-system drop-down).
// Nothing is drawn for an input without a counted letter: seven zeros would look like an answer.
export function summaryView(breakdown, systemKey) {
  if (!breakdown || !Array.isArray(breakdown.letters) || !Array.isArray(breakdown.systems)) return '';
  if (!hasCountedLetter(breakdown)) return '';
  const system = selectedSystem(breakdown, systemKey);
  const choices = breakdown.systems.map((s) => [s.key, s.name]);
  const textId = registerOutput(summaryText(breakdown, system.key));
  const csvId = registerOutput(breakdownCsv(breakdown));
  return `<div class="summary">
  <div class="summary-totals">${totals(breakdown)}</div>
  <div class="summary-letters">
    <label class="inline">جمع حرف به حرف در <select id="c-system">${options(choices, system.key)}</select></label>
    <div class="letter-sum" id="c-letter-sum">${escapeHtml(letterSum(breakdown, system, SHOWN_TERMS))}</div>
  </div>
  <div class="output-toolbar">
    <button type="button" class="btn-sm out-copy" data-target="${textId}" title="کپی خلاصه به صورت متن">📋 کپی خلاصه</button>
    <button type="button" class="btn-sm out-copy" data-target="${csvId}" title="کپی حروف و مقدارها به صورت CSV">📋 کپی CSV</button>
  </div>
</div>`;
}
