// The counting rules every tab that counts may use: the preset and saved sets, and the one the user chose.
// One choice for the whole page, so the summary, the comparison and the search never disagree.

import contract from 'velmora:contract';
import { slice } from './state.js';
import { escapeHtml } from './helpers.js';
import { delegate } from './events.js';
import { FOLDER_CHANGED, sayStoredDataSetAside } from './web-core.js';
import { t } from './i18n.js';

export const DEFAULT_RULES = contract.presets[0].key;
const STORAGE_KEY = 'velmora.rules';
// Where a remembered choice this page did not write is kept aside, rather than lost.
const SET_ASIDE_KEY = 'velmora.rules.set-aside';
// A preset's key or a saved set's name: one line of text, never very long.
const isChoice = (value) => typeof value === 'string' && value.length > 0 && value.length <= 200 && !/[\p{Cc}]/u.test(value);

function remembered() {
  try {
    const value = localStorage.getItem(STORAGE_KEY);
    if (value === null) return DEFAULT_RULES;
    if (isChoice(value)) return value;
    localStorage.setItem(SET_ASIDE_KEY, value);
    localStorage.removeItem(STORAGE_KEY);
    sayStoredDataSetAside();
  } catch {
    // Storage off, or full: the choice is a convenience.
  }
  return DEFAULT_RULES;
}

// What a set is called in a `rules` argument: a preset by its key, a saved set by its name.
export function ruleKey(set) {
  return set.preset || set.name;
}

export function createRuleSets({ invoke, render }) {
  // damaged: the saved files that hold no sound set, listed apart so they can be deleted.
  const s = slice({ sets: [], damaged: [], chosen: remembered() });
  const listeners = [];

  async function refresh() {
    try {
      const sets = await invoke('rule_sets', {});
      const listed = Array.isArray(sets) ? sets.filter((set) => set && typeof set === 'object') : [];
      s.sets = listed.filter((set) => !set.damaged && typeof set.name === 'string');
      s.damaged = listed.filter((set) => set.damaged && typeof set.file === 'string');
    } catch {
      s.sets = [];
      s.damaged = [];
    }
    if (!s.sets.some((set) => ruleKey(set) === s.chosen)) s.chosen = DEFAULT_RULES;
    render();
  }

  function choose(key) {
    s.chosen = key;
    try {
      localStorage.setItem(STORAGE_KEY, key);
    } catch {
      // Remembering the choice is a convenience.
    }
    render();
    for (const listener of listeners) listener(key);
  }

  const chosenSet = () => s.sets.find((set) => ruleKey(set) === s.chosen) ?? null;

  // A drop-down of every set; each tab gives its own id, and a line under it saying what it is for.
  function chooser(id, hint = '') {
    const items = s.sets.length ? s.sets : [{ name: contract.presets[0].title, preset: DEFAULT_RULES }];
    const list = items
      .map((set) => `<option value="${escapeHtml(ruleKey(set))}"${ruleKey(set) === s.chosen ? ' selected' : ''}>${escapeHtml(set.name)}</option>`)
      .join('');
    const described = hint ? ` aria-describedby="${id}-hint"` : '';
    const field = `<label class="field rules-field"><span class="field-label">${t('rules.choice')}</span><select id="${id}" class="rules-choice"${described}>${list}</select></label>`;
    return hint ? `<div class="hinted-field">${field}<div class="field-hint" id="${id}-hint">${hint}</div></div>` : field;
  }

  function start() {
    delegate('change', 'select.rules-choice', (select) => choose(select.value));
    // A tab that offers another set (readings.js) offers it for the whole page.
    delegate('click', 'button[data-choose-rules]', (button) => choose(button.dataset.chooseRules));
    // A set saved or deleted in another tab of the site is listed here too.
    window.addEventListener(FOLDER_CHANGED, refresh);
    refresh();
  }

  return {
    get sets() { return s.sets; },
    get damaged() { return s.damaged; },
    get chosen() { return s.chosen; },
    chosenSet,
    isDefault: () => s.chosen === DEFAULT_RULES,
    chooser,
    choose,
    refresh,
    start,
    // A tab that shows counted values runs again when the rules change.
    onChange: (listener) => listeners.push(listener),
  };
}
