// In-page modal dialogs: focus kept inside while open and handed back after, Escape closes.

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
