// The page's one state record and the registry of texts behind the copy/save toolbars.

export const DICT_NOT_LOADED = 'دیکشنری بارگذاری نشده';
// The backend's rejection for every command that needs the word list while none is loaded.
export const NOT_LOADED_ERROR = 'دیکشنری بارگذاری نشده است.';

export const state = {
  tab: 'search',
  searchTarget: '135',
  searchMaxLen: '20',
  searchExclude: '',
  searchSystem: 'kabir',
  searchResults: [],
  searchRunning: false,
  searchStatus: DICT_NOT_LOADED,
  searchProgress: 0,
  searchDone: false,
  searchError: '',
  dictState: 'none', // none | loading | ready | failed: what the header's dot shows
  calcInput: '',
  calcResult: '',
  calcRunning: false,
  calcBreakdown: null, // letter_breakdown of the input the report belongs to
  calcSystem: 'kabir', // system of the summary's letter-by-letter sum
  jafrInput: '',
  jafrResult: '',
  jafrRunning: false,
  dictQuery: '',
  dictResult: '',
  dictRunning: false,
  tahlilInput: '',
  tahlilResult: '',
  tahlilRunning: false,
  hamInput: '',
  hamResult: [],
  hamRunning: false,
  hamError: '',
  rabeteInput: '',
  rabeteResult: '',
  rabeteRunning: false,
  kashfInput: '',
  kashfResult: '',
  kashfRunning: false,
  porseshInput: '',
  porseshResult: '',
  porseshRunning: false,
  qafiyeInput: '',
  qafiyeResult: '',
  qafiyeRunning: false,
  qafiyeCheckWeight: true,
  qafiyeRhymeLen: 2,
  qafiyeAbjadFilter: 'none',
  helpSection: 'intro',
  dlFiles: [],
  dlRunning: false,
  dlLog: '',
  dlDataDir: '',
  // Added after the first release: magic squares, comparison, recent inputs.
  jafrLetters: null,
  wafqInput: '',
  wafqResult: null,
  wafqError: '',
  wafqRunning: false,
  compareInput: '',
  compareResult: null,
  compareError: '',
  compareRunning: false,
  compareSort: { column: -1, descending: false },
  history: {},
};

// Output id -> full text; buttons carry only the id so a long report never lands in an attribute.
export const outputTexts = new Map();
// Text -> id of the render before: a text shown again keeps its id, so an unchanged box is unchanged markup.
let previousIds = new Map();

function randomId() {
  const alphabet = '0123456789abcdefghijklmnopqrstuvwxyz';
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  let id = 'out-';
  for (const b of bytes) id += alphabet[b % 36];
  return id;
}

// Called at the start of every render: the registry then holds only what that render shows.
export function startOutputs() {
  previousIds = new Map();
  for (const [id, text] of outputTexts) previousIds.set(text, id);
  outputTexts.clear();
}

export function registerOutput(text) {
  let id = previousIds.get(text);
  previousIds.delete(text);
  while (id === undefined || outputTexts.has(id)) id = randomId();
  outputTexts.set(id, text);
  return id;
}

export function isBlank(text) {
  return String(text ?? '').trim() === '';
}
