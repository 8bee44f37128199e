// The page's languages: which one shows, its catalogue of sentences, and `t`, which looks a sentence up,
// picks its plural form and fills its {placeholders}. Persian is bundled; another language's catalogue
// is fetched from locales/ beside the page the first time it is chosen.

import fa from '../locales/fa.json' with { type: 'json' };
import { groupedDigits } from './digits.js';
import { DEFAULT_LANGUAGE, language, languageInfo, setLanguage } from './language.js';

const STORAGE_KEY = 'velmora-language';

const loaded = new Map([[DEFAULT_LANGUAGE, fa]]);
let catalogue = fa;
let plurals = new Intl.PluralRules(DEFAULT_LANGUAGE);

// A number given for a placeholder is a count and shows grouped in the language's digits; a value or a
// year that must stay ungrouped is passed as text already written (shownDigits).
export function t(key, params = {}) {
  let text = catalogue[key] ?? fa[key] ?? key;
  if (typeof text === 'object') text = text[plurals.select(Number(params.count))] ?? text.other;
  return text.replace(/\{(\w+)\}/g, (whole, name) => {
    if (!(name in params)) return whole;
    const value = params[name];
    return typeof value === 'number' ? groupedDigits(value) : String(value);
  });
}

// The first supported language among the address's ?lang=, the one chosen before, and the browser's.
export function preferredLanguage({ search = '', stored = null, browser = [] } = {}) {
  const wanted = [new URLSearchParams(search).get('lang'), stored, ...browser];
  for (const tag of wanted) {
    const code = String(tag ?? '').toLowerCase().split('-')[0];
    if (languageInfo(code)) return code;
  }
  return DEFAULT_LANGUAGE;
}

function storedLanguage() {
  try {
    return localStorage.getItem(STORAGE_KEY);
  } catch {
    return null;
  }
}

async function catalogueOf(code) {
  if (!loaded.has(code)) {
    const reply = await fetch(`locales/${code}.json`);
    if (!reply.ok) throw new Error(`locales/${code}.json: ${reply.status}`);
    loaded.set(code, await reply.json());
  }
  return loaded.get(code);
}

// The sentences `t` reads from now on, and the language their numbers and plurals follow.
export function useCatalogue(code, entries) {
  setLanguage(code);
  catalogue = entries;
  plurals = new Intl.PluralRules(code);
}

function apply(code, entries) {
  useCatalogue(code, entries);
  document.documentElement.lang = code;
  document.documentElement.dir = language().dir;
  document.title = t('app.title');
  // The web edition's manifest of this language, read when the site is installed.
  document.querySelector('link[rel="manifest"]')?.setAttribute('href', code === DEFAULT_LANGUAGE ? 'manifest.webmanifest' : `manifest-${code}.webmanifest`);
}

// At start-up, before the first render; a catalogue that cannot be had leaves the page in Persian.
export async function startLanguage() {
  const code = preferredLanguage({ search: location.search, stored: storedLanguage(), browser: navigator.languages ?? [] });
  try {
    apply(code, await catalogueOf(code));
  } catch {
    apply(DEFAULT_LANGUAGE, fa);
  }
}

// The menu's choice: shown at once once its catalogue is in, and remembered for the next visit.
export async function chooseLanguage(code) {
  if (!languageInfo(code)) return false;
  const entries = await catalogueOf(code);
  apply(code, entries);
  try {
    localStorage.setItem(STORAGE_KEY, code);
  } catch {
    // Storage refused (a private window): the choice lasts as long as the page.
  }
  return true;
}
