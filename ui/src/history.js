// Each tab's recent inputs: kept by the backend in the data folder, offered under the input field.

import { escapeHtml, persianDigits } from './helpers.js';
import { errorText, errorCode } from './errors.js';
import { delegate } from './events.js';

export function createHistory({ invoke, render }) {
  // Tab id -> its recent inputs, newest first; a tab is missing until its first visit asks for them.
  const lists = new Map();
  // Position reached with the Up arrow, per input; typing starts over from the newest entry.
  const stepped = new Map();
  // Tab id -> the id of its input, where focus goes once the clear button it pressed is gone.
  const inputs = new Map();

  // Tabs whose last input was too long to remember, so the box can say why it is not offered.
  const tooLong = new Set();

  const entries = (tab) => lists.get(tab) ?? [];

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
      alert('خطا: ' + errorText(err));
    }
    render();
    document.getElementById(inputs.get(tab))?.focus();
  }

  return {
    // The datalist and the clear button that go under a tab's input; the input carries list="hist-{tab}".
    box(tab) {
      const list = entries(tab);
      const opts = list.map((text) => `<option value="${escapeHtml(text)}"></option>`).join('');
      const clearButton = list.length
        ? `<button type="button" class="btn-sm history-clear" data-history="${escapeHtml(tab)}" title="پاک کردن ورودی\u200cهای اخیر">🗑 پاک کردن تاریخچه (${persianDigits(list.length)})</button>`
        : '';
      const note = tooLong.has(tab)
        ? '<div class="dim history-note">این ورودی بلندتر از آن است که در تاریخچه بماند؛ در ورودی\u200cهای اخیر نمی\u200cآید.</div>'
        : '';
      return `<datalist id="hist-${escapeHtml(tab)}">${opts}</datalist>${clearButton ? `<div class="history-row">${clearButton}</div>` : ''}${note}`;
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

    // `store` takes an entry picked with the Up arrow, as typing would.
    bind(tab, inputId, store) {
      inputs.set(tab, inputId);
      if (!lists.has(tab)) {
        lists.set(tab, []);
        load(tab);
      }
      const input = document.getElementById(inputId);
      if (!input) return;
      input.addEventListener('input', () => stepped.delete(inputId));
      input.addEventListener('keydown', (ev) => {
        if (ev.key !== 'ArrowUp' || ev.isComposing) return;
        const list = entries(tab);
        if (!list.length) return;
        ev.preventDefault();
        const next = Math.min((stepped.get(inputId) ?? -1) + 1, list.length - 1);
        stepped.set(inputId, next);
        input.value = list[next];
        store(list[next]);
      });
    },

    // The clear button appears with a tab's first remembered input, without the tab being built again.
    start() {
      delegate('click', '.history-clear[data-history]', (btn) => clear(btn.dataset.history));
    },
  };
}
