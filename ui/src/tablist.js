// The tab bar as a keyboard tab list: one stop in the Tab order, arrows between tabs, Enter or Space
// to open one; and the skip link that jumps to the shown panel.

export const TAB_PANEL_ID = 'tab-panel';

export function tabButtonAttrs(id, current) {
  const selected = id === current;
  return ` id="tab-${id}" role="tab" aria-selected="${selected}" aria-controls="${TAB_PANEL_ID}" tabindex="${selected ? 0 : -1}"`;
}

// Another tab shown: the bar's buttons and the drop-down stay, only their marks move.
export function markTab(current) {
  for (const btn of document.querySelectorAll('.tabs [role="tab"]')) {
    const selected = btn.dataset.tab === current;
    btn.classList.toggle('active', selected);
    btn.setAttribute('aria-selected', String(selected));
    btn.tabIndex = selected ? 0 : -1;
  }
  const select = document.getElementById('tab-select');
  if (select) select.value = current;
  document.getElementById(TAB_PANEL_ID)?.setAttribute('aria-labelledby', `tab-${current}`);
}

// The next tab sits to the left in a right-to-left bar, to the right in a left-to-right one.
const next = (i, n) => (i + 1) % n;
const previous = (i, n) => (i - 1 + n) % n;
function moveFor(key) {
  const rtl = document.documentElement.dir !== 'ltr';
  const moves = { ArrowLeft: rtl ? next : previous, ArrowRight: rtl ? previous : next, Home: () => 0, End: (i, n) => n - 1 };
  return moves[key];
}

export function bindTabKeys() {
  const tabs = [...document.querySelectorAll('.tabs [role="tab"]')];
  for (const [index, tab] of tabs.entries()) {
    tab.addEventListener('keydown', (ev) => {
      const move = moveFor(ev.key);
      if (!move) return;
      ev.preventDefault();
      const next = tabs[move(index, tabs.length)];
      for (const t of tabs) t.tabIndex = t === next ? 0 : -1;
      next.focus();
    });
  }
}

export function bindSkipLink() {
  const link = document.querySelector('.skip-link');
  link?.addEventListener('click', (ev) => {
    // Focus without touching the address: in the browser mode the fragment carries the token.
    ev.preventDefault();
    document.getElementById(TAB_PANEL_ID)?.focus();
  });
}
