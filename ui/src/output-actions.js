// The buttons of every result toolbar: copy, save and print, answered by delegation because results come
// and go without their tab being built again.

import { outputTexts, isBlank } from './state.js';
import { copyText } from './helpers.js';
import { saveText, showMessage } from './save-dialog.js';
import { announce } from './announce.js';
import { delegate } from './events.js';

function saveFlow(button) {
  const text = outputTexts.get(button.dataset.target) ?? '';
  if (isBlank(text)) return showMessage(['محتوایی برای ذخیره نیست']);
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

async function copyOutput(btn) {
  const text = outputTexts.get(btn.dataset.target) ?? '';
  btn.dataset.label ??= btn.textContent;
  const label = btn.dataset.label;
  if (await copyText(text)) {
    btn.textContent = '✅ کپی شد';
    announce('✅ کپی شد');
    setTimeout(() => { btn.textContent = label; }, 1500);
  } else {
    alert('❌ کپی ناموفق — به صورت دستی انتخاب و کپی کن');
  }
}

export function startOutputActions() {
  delegate('click', '.out-copy', (btn) => copyOutput(btn));
  delegate('click', '.out-save', (btn) => saveFlow(btn));
  delegate('click', '.out-print', (btn) => printOutput(btn));
}
