// Each tab's recent inputs: kept by the backend in the data folder, offered under the input field.

import { state } from './state.js';
import { invoke } from './invoke.js';
import { render } from './render.js';
import { escapeHtml } from './helpers.js';
import { delegate } from './events.js';

// Position reached with the Up arrow, per input; typing starts over from the newest entry.
const stepped = new Map();

function entries(tab) {
  return state.history[tab] ?? [];
}

// The datalist and the clear button that go under a tab's input; the input carries list="hist-{tab}".
export function historyBox(tab) {
  const list = entries(tab);
  const opts = list.map((text) => `<option value="${escapeHtml(text)}"></option>`).join('');
  const clear = list.length
    ? `<button type="button" class="btn-sm history-clear" data-history="${escapeHtml(tab)}" title="پاک کردن ورودی\u200cهای اخیر">🗑 پاک کردن تاریخچه (${list.length})</button>`
    : '';
  return `<datalist id="hist-${escapeHtml(tab)}">${opts}</datalist>${clear ? `<div class="history-row">${clear}</div>` : ''}`;
}

// History is a convenience: when the backend cannot answer, the tab works as before without it.
async function load(tab) {
  try {
    const list = await invoke('history_list', { tab });
    state.history[tab] = Array.isArray(list) ? list.map(String) : [];
    render();
  } catch { /* no history this time */ }
}

export async function remember(tab, input) {
  try {
    const list = await invoke('history_add', { tab, input });
    if (Array.isArray(list)) state.history[tab] = list.map(String);
  } catch { /* the run itself already succeeded */ }
}

// The clear button appears with a tab's first remembered input, without the tab being built again.
delegate('click', '.history-clear[data-history]', (btn) => clear(btn.dataset.history));

async function clear(tab) {
  try {
    await invoke('history_clear', { tab });
    state.history[tab] = [];
  } catch (err) {
    alert('خطا: ' + err);
  }
  render();
}

export function bindHistory(tab, inputId, field) {
  if (state.history[tab] === undefined) {
    state.history[tab] = [];
    load(tab);
  }
  const input = document.getElementById(inputId);
  if (input) {
    input.addEventListener('input', () => stepped.delete(inputId));
    input.addEventListener('keydown', (ev) => {
      if (ev.key !== 'ArrowUp' || ev.isComposing) return;
      const list = entries(tab);
      if (!list.length) return;
      ev.preventDefault();
      const next = Math.min((stepped.get(inputId) ?? -1) + 1, list.length - 1);
      stepped.set(inputId, next);
      input.value = list[next];
      state[field] = list[next];
    });
  }
}
