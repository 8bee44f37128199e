// What the other traditions make of a text: the presets whose reading differs from the chosen rules', said
// compactly, and, for letters the chosen rules count as nothing (ہ ے ٹ ڈ…), the presets that read them,
// offered in one click.

import { escapeHtml } from './helpers.js';
import { shownDigits } from './digits.js';
import { t } from './i18n.js';
import { language } from './language.js';

function alternativesOf(answer) {
  return Array.isArray(answer?.alternatives)
    ? answer.alternatives.filter((a) => a && typeof a.rules === 'string' && typeof a.stamp === 'string')
    : [];
}

// «به قواعد اردو: ۲۰۸، به قواعد مغربی: ۷۶۱»; `figure` picks the number shown (a total, a year).
export function readingsText(answer, figure) {
  return alternativesOf(answer).map((a) => t('readings.under', { stamp: a.stamp, value: shownDigits(figure(a)) })).join(t('list.separator'));
}

export function readingsHtml(answer, figure, id) {
  const text = readingsText(answer, figure);
  return text ? `<div class="dim other-readings" id="${id}">${escapeHtml(text)}</div>` : '';
}

// The letters among `ignored` ([{character, kind}]) that the chosen rules count as nothing.
export function uncountedLetters(ignored) {
  return Array.isArray(ignored) ? ignored.filter((i) => i?.kind === 'letter').map((i) => i.character) : [];
}

// The presets that count some of `letters`: counted alone under the chosen rules they make nothing, so
// every preset whose total differs reads at least one of them. [] when there is nothing to ask or the ask fails.
export async function presetsReading(invoke, letters, rules) {
  if (letters.length === 0) return [];
  try {
    const answer = await invoke('letter_breakdown', { input: letters.join(' '), rules });
    return alternativesOf(answer).filter((a) => Number(a.total) > 0).map(({ rules: key, stamp }) => ({ key, stamp }));
  } catch {
    return [];
  }
}

// The line that names them, each with its button; rule-sets.js answers the click for the whole page.
export function presetOffer(letters, presets) {
  if (letters.length === 0 || presets.length === 0) return '';
  const names = new Intl.ListFormat(language().code, { type: 'conjunction' }).format(presets.map((p) => t('quoted', { text: p.stamp })));
  const buttons = presets.map((p) => `<button type="button" class="btn-sm" data-choose-rules="${escapeHtml(p.key)}">${escapeHtml(t('readings.countWith', { stamp: p.stamp }))}</button>`).join(' ');
  return `<div class="notice preset-offer" role="status">${escapeHtml(t('readings.offer', { letters: letters.join(' '), names }))} ${buttons}</div>`;
}
