// Carries focus and caret across a redraw that replaces the focused element, and parks focus on the
// panel while a focused button is disabled. The content area is never replaced, so it keeps its scroll.

// Elements without an id are found again by tag and stable data attributes (not the per-render
// output ids), and by their place among their likes.
function focusKey(el) {
  if (el.id) return { selector: `#${CSS.escape(el.id)}`, index: 0 };
  const attrs = Object.keys(el.dataset)
    .filter((k) => k !== 'target' && k !== 'label' && k !== 'report')
    .map((k) => `[data-${k.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase())}="${CSS.escape(el.dataset[k])}"]`)
    .join('');
  const cls = el.classList[0] ? `.${CSS.escape(el.classList[0])}` : '';
  const selector = `${el.tagName.toLowerCase()}${cls}${attrs}`;
  return { selector, index: [...document.querySelectorAll(selector)].indexOf(el) };
}

// A button disabled while its command runs cannot hold focus; the panel holds it meanwhile and the
// button gets it back when it is enabled again, unless the user went elsewhere.
let waitingFor = null;

export function captureFocus() {
  const active = document.activeElement;
  const view = { key: null, start: null, end: null };
  if (active && active !== document.body && document.getElementById('app')?.contains(active)) {
    view.key = focusKey(active);
    if (typeof active.selectionStart === 'number') {
      try {
        view.start = active.selectionStart;
        view.end = active.selectionEnd;
      } catch { /* some inputs do not expose a selection */ }
    }
  }
  return view;
}

function find(key) {
  return key ? document.querySelectorAll(key.selector)[key.index] ?? null : null;
}

export function restoreFocus(view) {
  const panel = document.getElementById('tab-panel');
  const heldByPanel = !view.key || view.key.selector === '#tab-panel';
  const waiting = heldByPanel ? find(waitingFor) : null;
  if (waiting && !waiting.disabled) {
    waitingFor = null;
    waiting.focus({ preventScroll: true });
    return;
  }
  if (!heldByPanel) waitingFor = null;
  const el = find(view.key);
  if (!el) return;
  if (el.disabled) {
    waitingFor = view.key;
    panel?.focus({ preventScroll: true });
    return;
  }
  // Left as it was: asking again would only make the browser lay the page out before the next frame.
  if (el === document.activeElement && (view.start === null || (el.selectionStart === view.start && el.selectionEnd === view.end))) return;
  el.focus({ preventScroll: true });
  if (view.start !== null) {
    try { el.setSelectionRange(view.start, view.end); } catch { /* not a text field */ }
  }
}
