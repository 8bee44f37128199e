// The buttons of every result toolbar: copy, save and print, answered by delegation because results come
// and go without their tab being built again.

import { outputTexts, isBlank } from './state.js';
import { copyText } from './helpers.js';
import { saveText, showMessage } from './save-dialog.js';
import { announce } from './announce.js';
import { delegate } from './events.js';
import { t } from './i18n.js';

function saveFlow(button) {
  const text = outputTexts.get(button.dataset.target) ?? '';
  if (isBlank(text)) return showMessage([t('save.nothing')]);
  return saveText(text, (button.dataset.name ?? '').trim() || 'output');
}

// Only this box's result goes to paper; the print style sheet hides everything else. The mark stays
// until the page is printed, which in WebKit may come after print() returns.
function printOutput(button) {
  const wrap = button.closest('.output-wrap');
  if (!wrap) return;
  wrap.classList.add('print-target');
  window.addEventListener('afterprint', () => wrap.classList.remove('print-target'), { once: true });
  window.print();
}

export const copyFailedText = () => t('copy.failed');

// Copies `text` and says so on the button for a moment; false when the clipboard refused. The button's own
// label is kept aside, so a second click during the moment does not make the confirmation its label.
export async function copyFromButton(button, text) {
  if (!(await copyText(text))) return false;
  button.dataset.label ??= button.textContent;
  const label = button.dataset.label;
  button.textContent = t('copy.done');
  announce(t('copy.done'));
  setTimeout(() => { button.textContent = label; }, 1500);
  return true;
}

async function copyOutput(btn) {
  if (!(await copyFromButton(btn, outputTexts.get(btn.dataset.target) ?? ''))) alert(copyFailedText());
}

export function startOutputActions() {
  delegate('click', '.out-copy', (btn) => copyOutput(btn));
  delegate('click', '.out-save', (btn) => saveFlow(btn));
  delegate('click', '.out-print', (btn) => printOutput(btn));
}
