// The word list as the header shows it: its state, loading it, and learning of a load made before the
// page opened.

import { slice } from './state.js';
import { errorLine } from './errors.js';
import { delegate } from './events.js';
import { t } from './i18n.js';

// The load answers with a status line of its own; the header says it in the page's words, from its count.
const wordsIn = (line) => Number(String(line).match(/[0-9]+/)?.[0] ?? 0);

// `repeat(tab)` runs a tab's last request again once a load it asked for is done.
export function createDictionary({ invoke, render, repeat }) {
  // state: none | loading | ready | failed, what the header's dot and words show (`dict.status.STATE`).
  // words: how many the loaded list holds, null until known; loadedWords: what the header counts.
  const s = slice({ state: 'none', words: null, loadedWords: 0 });
  // The list's common words (attested in real text), to mark them where words are shown; null until known.
  let common = null;

  async function learnWordCount() {
    try {
      const status = await invoke('dictionary_status', {});
      if (status?.loaded) s.words = Number(status.words);
      render();
    } catch {
      // Only the help speaks of the count, and it has words for not knowing it.
    }
  }

  async function learnCommonWords() {
    try {
      const words = await invoke('common_words', {});
      common = new Set(Array.isArray(words) ? words.map(String) : []);
      render();
    } catch {
      // Unmarked cards are still right.
    }
  }

  // Resolves true once a word list is in place, so a caller can go on with what the user asked.
  async function load() {
    s.state = 'loading';
    render();
    let loaded = false;
    try {
      s.loadedWords = wordsIn(await invoke('load_dictionary_v2', {}));
      s.state = 'ready';
      loaded = true;
      learnWordCount();
      learnCommonWords();
    } catch (err) {
      s.state = 'failed';
      alert(errorLine(err));
    }
    render();
    return loaded;
  }

  return {
    get state() { return s.state; },
    get status() { return t(`dict.status.${s.state}`, { count: s.loadedWords }); },
    get words() { return s.words; },
    get commonWords() { return common === null ? null : common.size; },
    isCommon: (word) => common?.has(word) ?? false,

    // A page opened (or reloaded in the browser) after a load shows the word list the backend already holds.
    async sync() {
      try {
        const status = await invoke('dictionary_status', {});
        if (!status?.loaded || s.state !== 'none') return;
        s.words = Number(status.words);
        s.loadedWords = s.words;
        s.state = 'ready';
        render();
        learnCommonWords();
      } catch {
        // No answer: the header keeps saying nothing is loaded.
      }
    },

    start() {
      delegate('click', '#load-dict', () => load());
      delegate('click', '.load-rerun', async (btn) => {
        if (await load()) await repeat(btn.dataset.rerun);
      });
    },
  };
}
