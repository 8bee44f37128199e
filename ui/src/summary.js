// The calculation tab's summary above the report: totals in every system and the letters added up one by one.

import { registerOutput } from './state.js';
import { escapeHtml, options } from './helpers.js';
import { shownDigits } from './digits.js';
import { csvRecord } from './csv.js';
import { hasCountedLetter, counts, countedLetters } from './ignored.js';
import { readingsText, readingsHtml } from './readings.js';
import { t } from './i18n.js';

// The backend names each system in Persian; the page names it by its key (`system.KEY`), the same in Persian.
const systemName = (system) => t(`system.${system.key}`);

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
  const terms = shown.map((l) => `${l.letter} (${shownDigits(l.values[system.key] ?? 0)})`);
  const rest = Math.max(0, countedLetters(breakdown) - shown.length);
  if (rest > 0) terms.push(t('summary.more', { count: shownDigits(rest) }));
  return `${terms.join(' + ')} = ${shownDigits(system.total)}`;
}

// The count under the chosen rules, when the backend sent one.
function ruleCount(breakdown) {
  const r = breakdown.rules;
  return r && typeof r === 'object' && Array.isArray(r.counted) && Array.isArray(r.ignored) ? r : null;
}

// «ة→ت (۴۰۰)»: a letter counted as another shows both; a doubling shadda names the letter it doubles.
function countedTerm(letter) {
  const value = shownDigits(letter.value);
  if (letter.written === '\u0651') return `\u0651${letter.as} (${value})`;
  if (letter.as && letter.as !== letter.written) return `${letter.written}→${letter.as} (${value})`;
  return `${letter.written} (${value})`;
}

// The first `limit` letters each written by `term`, the rest counted, then the total.
function rulesTerms(rules, limit, term) {
  const shown = rules.counted.slice(0, limit).map(term);
  const rest = Math.max(0, Number(rules.letter_count) - shown.length);
  if (rest > 0) shown.push(t('summary.more', { count: shownDigits(rest) }));
  return `${shown.join(' + ')} = ${shownDigits(rules.total)}`;
}

export function rulesSum(rules, limit = Infinity) {
  return rulesTerms(rules, limit, countedTerm);
}

// Each kind is named by the catalogue's `summary.kind.KIND`.
const IGNORED_KINDS = ['digit', 'latin', 'mark', 'letter', 'other'];

// What was folded onto another letter, and what counted nothing, kind by kind.
export function rulesNotes(rules) {
  const folded = new Map();
  for (const l of rules.counted) {
    if (l.written === '\u0651') folded.set(l.written, t('summary.shadda'));
    else if (l.as && l.as !== l.written) folded.set(l.written, `${l.written} → ${l.as} = ${shownDigits(l.value)}`);
    else if (!l.as) folded.set(l.written, `${l.written} = ${shownDigits(l.value)}`);
  }
  const notes = [];
  if (folded.size) notes.push(t('summary.countedAs', { list: [...folded.values()].join(t('list.separator')) }));
  for (const kind of IGNORED_KINDS) {
    const chars = rules.ignored.filter((i) => i.kind === kind).map((i) => i.character);
    if (chars.length) notes.push(t('summary.notCounted', { kind: t(`summary.kind.${kind}`), list: chars.join(' ') }));
  }
  if (rules.ignored_complete === false) notes.push(t('summary.moreIgnored'));
  return notes;
}

// The totals of the dotted letters (منقوطه) and of the undotted ones (مهمله) under the chosen rules.
function dottedText(breakdown) {
  if (!Number.isFinite(breakdown.dotted) || !Number.isFinite(breakdown.undotted)) return '';
  return t('summary.dotted', { dotted: shownDigits(breakdown.dotted), undotted: shownDigits(breakdown.undotted) });
}

const byTotal = (a) => a.total;

export function summaryText(breakdown, systemKey) {
  const system = selectedSystem(breakdown, systemKey);
  const rules = ruleCount(breakdown);
  const lines = [
    t('summary.title', { text: breakdown.normalized }),
    ...breakdown.systems.map((s) => `${systemName(s)}: ${shownDigits(s.total)}${s.letters ? ` «${s.letters}»` : ''}`),
    ...[dottedText(breakdown), readingsText(breakdown, byTotal)].filter(Boolean),
    t('summary.letters', { system: systemName(system), sum: letterSum(breakdown, system) }),
  ];
  if (rules) {
    lines.push(t('summary.underRules', { stamp: rules.stamp, sum: rulesSum(rules) }), ...rulesNotes(rules));
  }
  return lines.join('\n');
}

// Machine-readable, so ASCII digits; the columns follow the backend's system list, headed by their names.
// The last line is the total under the rules, with their stamp.
export function breakdownCsv(breakdown) {
  const keys = breakdown.systems.map((s) => s.key);
  const rows = breakdown.letters.map((l) => csvRecord([l.letter, ...keys.map((k) => l.values[k] ?? 0)]));
  const rules = ruleCount(breakdown);
  if (rules) rows.push(csvRecord([t('summary.withRules', { stamp: rules.stamp }), rules.total]));
  return [csvRecord([t('summary.letter'), ...breakdown.systems.map(systemName)]), ...rows].join('\n') + '\n';
}

// Letters the chosen rules value unlike the default ones are marked, so the screen shows why totals differ.
function rulesView(breakdown) {
  const rules = ruleCount(breakdown);
  if (!rules) return '';
  const marked = (l) => {
    // A letter and its value stay on one line.
    const term = escapeHtml(countedTerm(l));
    return l.changed ? `<mark class="rule-changed sum-term" title="${t('summary.changed')}">${term}</mark>` : `<span class="sum-term">${term}</span>`;
  };
  const notes = rulesNotes(rules).map((n) => `<li>${escapeHtml(n)}</li>`).join('');
  return `<div class="rules-summary" id="c-rules-summary">
    <div class="letter-sum">${rulesTerms(rules, SHOWN_TERMS, marked)}</div>
    ${notes ? `<ul class="rules-notes">${notes}</ul>` : ''}
  </div>`;
}

// Only the kabir total comes written in abjad letters.
function lettersOf(system) {
  if (!system.letters) return '';
  return `\n      <span class="number-letters-value" title="${t('summary.inLetters')}">${escapeHtml(system.letters)}</span>`;
}

// The figure in large is the total under the chosen rules, the kabir beside it; without the rules'
// account it is the kabir's.
function totals(breakdown) {
  const rules = ruleCount(breakdown);
  const headline = rules ? `<div class="rules-headline total-main">
      <span class="total-name">${t('summary.withStamp', { stamp: `<bdi class="rules-stamp">${escapeHtml(rules.stamp)}</bdi>` })}</span>
      <span class="total-value" id="c-rules-total">${escapeHtml(shownDigits(rules.total))}</span>
    </div>` : '';
  return headline + breakdown.systems
    .map((s, i) => `<div class="total${i === 0 && !rules ? ' total-main' : ''}" data-system="${escapeHtml(s.key)}">
      <span class="total-name">${escapeHtml(systemName(s))}</span>
      <span class="total-value">${escapeHtml(shownDigits(s.total))}</span>${lettersOf(s)}
    </div>`)
    .join('');
}

// `systemKey`: the system whose values the letter-by-letter sum shows (the #c-system drop-down).
// Nothing is drawn for an input without a counted letter: seven zeros would look like an answer.
export function summaryView(breakdown, systemKey) {
  if (!breakdown || !Array.isArray(breakdown.letters) || !Array.isArray(breakdown.systems)) return '';
  if (!hasCountedLetter(breakdown) && !(ruleCount(breakdown)?.total > 0)) return '';
  const system = selectedSystem(breakdown, systemKey);
  const choices = breakdown.systems.map((s) => [s.key, systemName(s)]);
  const textId = registerOutput(summaryText(breakdown, system.key));
  const csvId = registerOutput(breakdownCsv(breakdown));
  return `<div class="summary">
  <div class="summary-totals">${totals(breakdown)}</div>
  ${dottedText(breakdown) ? `<div class="dotted-totals" id="c-dotted">${escapeHtml(dottedText(breakdown))}</div>` : ''}
  ${readingsHtml(breakdown, byTotal, 'c-readings')}
  <div class="summary-letters">
    <label class="inline">${t('summary.sumIn', { select: `<select id="c-system">${options(choices, system.key)}</select>` })}</label>
    <div class="letter-sum" id="c-letter-sum">${escapeHtml(letterSum(breakdown, system, SHOWN_TERMS))}</div>
  </div>
  ${rulesView(breakdown)}
  <div class="output-toolbar">
    <button type="button" class="btn-sm out-copy" data-target="${textId}" title="${t('summary.copyTitle')}">${t('summary.copy')}</button>
    <button type="button" class="btn-sm out-copy" data-target="${csvId}" title="${t('summary.copyCsvTitle')}">${t('summary.copyCsv')}</button>
  </div>
</div>`;
}
