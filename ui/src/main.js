// Entry point: makes the page's parts, hands each what it needs, starts the handlers and draws the page
// once; everything after that is driven by render().

import { slice } from './state.js';
import { invoke, invokeWithFile, keepServeToken } from './invoke.js';
import { createHistory } from './history.js';
import { createRequests } from './run.js';
import { createDictionary } from './dictionary.js';
import { createRuleSets } from './rule-sets.js';
import { createFormLetters } from './form-letters.js';
import { createTabs } from './tabs/index.js';
import { createRenderer } from './render.js';
import { startOutputActions } from './output-actions.js';
import { startReports } from './report-view.js';
import { startLetterPad } from './letter-pad.js';
import { startCoreStatus } from './core-status.js';
import { watchPresses } from './press.js';
import { delegate } from './events.js';
import { startLanguage } from './i18n.js';
import { startLanguageMenu } from './language-menu.js';

keepServeToken();

// Parts made before the renderer reach it through this, once it exists and the page's language is known
// (an answer that comes earlier is drawn with the first render).
let renderer = null;
let languageReady = false;
const render = () => {
  if (languageReady) renderer.render();
};

const nav = slice({ tab: 'search' });
const requests = createRequests();
const history = createHistory({ invoke, render });
const dictionary = createDictionary({ invoke, render, repeat: (tab) => requests.repeat(tab) });
const rules = createRuleSets({ invoke, render });
const formLetters = createFormLetters({ nav, render });
const tabs = createTabs({
  nav, render, invoke, invokeWithFile, history, requests, dictionary, rules, formLetters,
});
renderer = createRenderer({ nav, tabs, dictionary, formLetters });

// Another tab hands a value to the tab that shows it: a word card to the calculation, a number to the jafr table.
const openIn = (id, value) => tabs.find((t) => t.id === id).open(value);

startLanguageMenu(() => renderer.redraw());
watchPresses();
startOutputActions();
startReports();
startLetterPad();
startCoreStatus();
history.start();
dictionary.start();
rules.start();
formLetters.start();
for (const tab of tabs) tab.start?.();
delegate('click', '.card[data-word]', (card) => openIn('calc', card.dataset.word));
delegate('keydown', '.card[data-word]', (card, ev) => {
  if (ev.key === 'Enter' || ev.key === ' ') {
    ev.preventDefault();
    openIn('calc', card.dataset.word);
  }
});
delegate('click', '.goto-jafr', (btn) => openIn('jafr', btn.dataset.number));

// The first render waits for the chosen language's catalogue (none to fetch for Persian).
startLanguage().then(() => {
  languageReady = true;
  render();
  dictionary.sync();
});
