// In-page modal dialogs: focus kept inside while open and handed back after, Escape closes.

import { escapeHtml } from './helpers.js';
import { t } from './i18n.js';

// Mounted outside #app, and #app made inert, so a render that lands meanwhile leaves the dialog alone.
export function openDialog(html, setup) {
  return new Promise((resolve) => {
    const opener = document.activeElement;
    const app = document.getElementById('app');
    const backdrop = document.createElement('div');
    backdrop.className = 'modal-backdrop';
    backdrop.innerHTML = html;
    document.body.appendChild(backdrop);
    if (app) app.inert = true;
    const dialog = backdrop.querySelector('[role="dialog"]');

    const finish = (value) => {
      backdrop.remove();
      if (app) app.inert = false;
      returnFocus(opener);
      resolve(value);
    };
    dialog.addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') {
        ev.preventDefault();
        finish(null);
      } else if (ev.key === 'Tab') {
        keepTabInside(dialog, ev);
      }
    });
    setup(dialog, finish);
  });
}

function keepTabInside(dialog, ev) {
  const stops = [...dialog.querySelectorAll('input, button, [href], [tabindex]:not([tabindex="-1"])')]
    .filter((el) => !el.disabled && el.offsetParent !== null);
  if (stops.length === 0) return;
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (ev.shiftKey && document.activeElement === first) {
    ev.preventDefault();
    last.focus();
  } else if (!ev.shiftKey && document.activeElement === last) {
    ev.preventDefault();
    first.focus();
  }
}

// The opener may have been rebuilt by a render while the dialog was open: find its successor.
function returnFocus(opener) {
  if (!opener || opener === document.body) return;
  let target = opener.isConnected ? opener : null;
  if (!target && opener.id) target = document.getElementById(opener.id);
  if (!target && opener.classList?.contains('out-save')) {
    target = document.querySelector(`.content .out-save[data-name="${CSS.escape(opener.dataset.name ?? '')}"]`);
  }
  target?.focus();
}

// A question before something that cannot be undone. Resolves true only when `yes` is pressed; the
// cancel button has focus first, so an Enter pressed too soon changes nothing.
export function askToConfirm(title, lines, yes) {
  const body = lines.map((line) => `<p class="modal-line">${escapeHtml(line)}</p>`).join('');
  const html = `<div class="modal" role="dialog" aria-modal="true" aria-labelledby="dlg-title" aria-describedby="dlg-body">
  <h2 id="dlg-title" class="modal-title">${escapeHtml(title)}</h2>
  <div id="dlg-body">${body}</div>
  <div class="modal-actions">
    <button type="button" id="dlg-yes" class="btn btn-primary">${escapeHtml(yes)}</button>
    <button type="button" id="dlg-close" class="btn">${t('save.cancel')}</button>
  </div>
</div>`;
  return openDialog(html, (dialog, finish) => {
    dialog.querySelector('#dlg-yes').addEventListener('click', () => finish(true));
    const cancel = dialog.querySelector('#dlg-close');
    cancel.addEventListener('click', () => finish(false));
    cancel.focus();
  }).then((answer) => answer === true);
}
