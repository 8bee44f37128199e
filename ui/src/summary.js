// The calculation tab's summary above the report: totals in every system and the letters added up one by one.

import { registerOutput } from './state.js';
import { escapeHtml, options, persianDigits } from './helpers.js';
import { csvRecord } from './csv.js';

function selectedSystem(breakdown, key) {
  return breakdown.systems.find((s) => s.key === key) ?? breakdown.systems[0];
}

// «م ۴۰ + ح ۸ + م ۴۰ + د ۴ = ۹۲»: every occurrence, in the order typed.
export function letterSum(breakdown, system) {
  const terms = breakdown.letters.map((l) => `${l.letter} ${persianDigits(l.values[system.key] ?? 0)}`);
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

// Machine-readable, so ASCII digits; the columns follow the backend's system list.
export function breakdownCsv(breakdown) {
  const keys = breakdown.systems.map((s) => s.key);
  const rows = breakdown.letters.map((l) => csvRecord([l.letter, ...keys.map((k) => l.values[k] ?? 0)]));
  return [csvRecord(['letter', ...keys]), ...rows].join('\n') + '\n';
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
export function summaryView(breakdown, systemKey) {
  if (!breakdown || !Array.isArray(breakdown.letters) || breakdown.letters.length === 0) return '';
  const system = selectedSystem(breakdown, systemKey);
  const choices = breakdown.systems.map((s) => [s.key, s.name]);
  const textId = registerOutput(summaryText(breakdown, system.key));
  const csvId = registerOutput(breakdownCsv(breakdown));
  return `<div class="summary">
  <div class="summary-totals">${totals(breakdown)}</div>
  <div class="summary-letters">
    <label class="inline">جمع حرف به حرف در <select id="c-system">${options(choices, system.key)}</select></label>
    <div class="letter-sum" id="c-letter-sum">${escapeHtml(letterSum(breakdown, system))}</div>
  </div>
  <div class="output-toolbar">
    <button type="button" class="btn-sm out-copy" data-target="${textId}" title="کپی خلاصه به صورت متن">📋 کپی خلاصه</button>
    <button type="button" class="btn-sm out-copy" data-target="${csvId}" title="کپی حروف و مقدارها به صورت CSV">📋 کپی CSV</button>
  </div>
</div>`;
}
