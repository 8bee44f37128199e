// Each tab's recent inputs: kept by the backend in the data folder, offered in a list under the input
// field that the page draws itself (a native datalist pops up in the window's system font, on the wrong
// side, and stays until Escape).

import { escapeHtml, field, textInput } from './helpers.js';
import { shownDigits, asciiDigits } from './digits.js';
import { errorLine, errorCode } from './errors.js';
import { delegate } from './events.js';
import { patchHtml } from './patch.js';
import { waitForRelease } from './press.js';
import { t } from './i18n.js';

const listId = (tab) => `hist-${tab}`;
const optionId = (tab, index) => `hist-${tab}-${index}`;

// Typed text matches an entry anywhere in it, whatever digits or letter case either was written in.
const comparable = (text) => asciiDigits(text).toLowerCase();

export function createHistory({ invoke, render }) {
  // Tab id -> its recent inputs, newest first; a tab is missing until its first visit asks for them.
  const lists = new Map();
  // Position reached with the Up arrow, per input; typing starts over from the newest entry.
  const stepped = new Map();
  // Tab id -> the id of its input, where focus goes once the clear button it pressed is gone.
  const inputs = new Map();
  // Tab id -> what typing put into the field (the list's filter), whether the list is open, and the
  // option the arrows reached (-1: none, the field's own text).
  const menus = new Map();
  // Tab id -> how an entry picked from the list or with the Up arrow reaches the tab's state.
  const stores = new Map();

  // Tabs whose last input was too long to remember, so the box can say why it is not offered.
  const tooLong = new Set();

  const entries = (tab) => lists.get(tab) ?? [];
  const menu = (tab) => {
    if (!menus.has(tab)) menus.set(tab, { query: '', open: false, active: -1 });
    return menus.get(tab);
  };

  // The entries the typed text matches; the one already typed in full is no suggestion.
  function matches(tab) {
    const query = comparable(menu(tab).query);
    return entries(tab).filter((text) => {
      const entry = comparable(text);
      return entry !== query && entry.includes(query);
    });
  }

  // What the list holds now: open, the entries the typed text matches; closed, all of them. A redraw of
  // the tab and a change made here both draw from this.
  function shown(tab) {
    const found = matches(tab);
    const m = menu(tab);
    const open = m.open && found.length > 0;
    return { items: open ? found : entries(tab), open, active: open && m.active < found.length ? m.active : -1 };
  }

  function optionsHtml(tab, { items, active }) {
    return items.map((text, i) => `<div role="option" id="${optionId(tab, i)}" class="history-option" data-index="${i}" aria-selected="${i === active}">${escapeHtml(text)}</div>`).join('');
  }

  function comboHtml(tab, { label, id, value, placeholder }) {
    const now = shown(tab);
    const attrs = ` role="combobox" aria-autocomplete="list" aria-controls="${listId(tab)}" aria-expanded="${now.open}"`
      + (now.active >= 0 ? ` aria-activedescendant="${optionId(tab, now.active)}"` : '');
    return `${field(label, textInput(id, value, placeholder, attrs))}<div id="${listId(tab)}" role="listbox" class="history-list" data-history="${escapeHtml(tab)}" aria-label="${t('history.recent')}"${now.open ? '' : ' hidden'}>${optionsHtml(tab, now)}</div>`;
  }

  // The same as comboHtml gives, set in place: the field, with its value, is left as it is.
  function draw(tab) {
    const input = document.getElementById(inputs.get(tab));
    const list = document.getElementById(listId(tab));
    if (!input || !list) return;
    const now = shown(tab);
    input.setAttribute('aria-expanded', String(now.open));
    if (now.active >= 0) input.setAttribute('aria-activedescendant', optionId(tab, now.active));
    else input.removeAttribute('aria-activedescendant');
    list.hidden = !now.open;
    patchHtml(list, optionsHtml(tab, now));
    if (now.active >= 0) document.getElementById(optionId(tab, now.active))?.scrollIntoView({ block: 'nearest' });
  }

  function show(tab, open, active = -1) {
    const m = menu(tab);
    m.open = open;
    m.active = open ? active : -1;
    draw(tab);
  }

  const isOpen = (tab) => shown(tab).open;

  // An entry taken from the list or with the Up arrow goes in as if typed, and filters nothing after.
  function put(tab, text) {
    const input = document.getElementById(inputs.get(tab));
    if (!input) return;
    input.value = text;
    stores.get(tab)?.(text);
    menu(tab).query = '';
  }

  function choose(tab, index) {
    const text = shown(tab).items[index];
    if (text === undefined) return;
    put(tab, text);
    stepped.delete(inputs.get(tab));
    show(tab, false);
  }

  // History is a convenience: when the backend cannot answer, the tab works as before without it.
  async function load(tab) {
    try {
      const list = await invoke('history_list', { tab });
      lists.set(tab, Array.isArray(list) ? list.map(String) : []);
      render();
    } catch { /* no history this time */ }
  }

  async function clear(tab) {
    try {
      await invoke('history_clear', { tab });
      lists.set(tab, []);
    } catch (err) {
      alert(errorLine(err));
    }
    render();
    document.getElementById(inputs.get(tab))?.focus();
  }

  // Keys the open list answers; with it closed the Up arrow steps through the entries in the field,
  // and the Down arrow opens the list.
  function onKey(tab, input, ev) {
    if (ev.isComposing) return;
    const { open, active } = shown(tab);
    const count = matches(tab).length;
    if (open) {
      if (ev.key === 'ArrowDown' || ev.key === 'ArrowUp') {
        ev.preventDefault();
        // From the last option down, or the first up, the arrows come back to the typed text.
        const next = ev.key === 'ArrowDown' ? active + 1 : (active < 0 ? count - 1 : active - 1);
        show(tab, true, next >= count ? -1 : next);
      } else if (ev.key === 'Enter' && active >= 0) {
        // Enter takes the option and does not yet run the tab (its own Enter handler comes later).
        ev.preventDefault();
        ev.stopImmediatePropagation();
        choose(tab, active);
      } else if (ev.key === 'Escape') {
        ev.preventDefault();
        ev.stopPropagation();
        show(tab, false);
      } else if (ev.key === 'Enter') {
        show(tab, false);
      }
      return;
    }
    if (ev.key === 'ArrowDown' && count > 0) {
      ev.preventDefault();
      show(tab, true, 0);
    } else if (ev.key === 'ArrowUp') {
      const list = entries(tab);
      if (!list.length) return;
      ev.preventDefault();
      const next = Math.min((stepped.get(input.id) ?? -1) + 1, list.length - 1);
      stepped.set(input.id, next);
      put(tab, list[next]);
    }
  }

  return {
    // A tab's input field with its list of recent inputs under it.
    field(tab, label, id, value, placeholder) {
      inputs.set(tab, id);
      return `<div class="combo">${comboHtml(tab, { label, id, value, placeholder })}</div>`;
    },

    // The clear button that goes under a tab's input, and why the last input was not kept.
    box(tab) {
      const list = entries(tab);
      const clearButton = list.length
        ? `<button type="button" class="btn-sm history-clear" data-history="${escapeHtml(tab)}" title="${t('history.clearTitle')}">${t('history.clear', { count: shownDigits(list.length) })}</button>`
        : '';
      const note = tooLong.has(tab)
        ? `<div class="dim history-note">${t('history.tooLong')}</div>`
        : '';
      return `${clearButton ? `<div class="history-row">${clearButton}</div>` : ''}${note}`;
    },

    async remember(tab, input) {
      try {
        const list = await invoke('history_add', { tab, input });
        if (Array.isArray(list)) lists.set(tab, list.map(String));
        tooLong.delete(tab);
      } catch (err) {
        // The run itself already succeeded; only an input too long to keep is worth a word.
        if (errorCode(err) === 'too_large') tooLong.add(tab);
        else tooLong.delete(tab);
      }
    },

    // `store` takes an entry picked from the list or with the Up arrow, as typing would.
    bind(tab, inputId, store) {
      inputs.set(tab, inputId);
      stores.set(tab, store);
      menus.set(tab, { query: '', open: false, active: -1 });
      if (!lists.has(tab)) {
        lists.set(tab, []);
        load(tab);
      }
      const input = document.getElementById(inputId);
      if (!input) return;
      input.addEventListener('input', () => {
        stepped.delete(inputId);
        menu(tab).query = input.value;
        // An emptied field shows no list, so the Up arrow goes on stepping through the entries.
        show(tab, input.value.trim() !== '');
      });
      // Before the tab's own Enter handler on the same field, whatever order they were added in.
      input.addEventListener('keydown', (ev) => onKey(tab, input, ev), true);
      // A click into the field that already has focus opens the list, as the datalist did.
      let focusedBefore = false;
      input.addEventListener('mousedown', () => { focusedBefore = document.activeElement === input; });
      input.addEventListener('click', () => {
        if (focusedBefore && !isOpen(tab) && matches(tab).length > 0) show(tab, true);
      });
      // Closing moves what follows the list up: a press that took focus from the field ends first.
      const close = () => show(tab, false);
      input.addEventListener('blur', () => {
        if (menu(tab).open && !waitForRelease(close)) close();
      });
    },

    // The clear button appears with a tab's first remembered input, without the tab being built again.
    start() {
      delegate('click', '.history-clear[data-history]', (btn) => clear(btn.dataset.history));
      // The field keeps focus while an option is pressed, so the list is still there for the click.
      delegate('mousedown', '.history-list', (_list, ev) => ev.preventDefault());
      delegate('click', '.history-list .history-option', (option) => {
        choose(option.closest('.history-list').dataset.history, Number(option.dataset.index));
      });
    },
  };
}
