// The web edition's transport: the core compiled to WebAssembly runs in a worker the page starts on its
// first call; files the core saves come back with the answer and are offered as downloads.

import { CommandError } from './errors.js';
import { t } from './i18n.js';

let worker = null;
let nextId = 0;
const waiting = new Map();

// Told to the page (core-status.js): 'loading' when the worker starts fetching the core, 'ready' at its
// first answer, 'failed' when it stopped.
export const CORE_EVENT = 'velmora-core';
// Told while the core's files arrive: the share of them come so far, 0 to 1.
export const CORE_ARRIVED_EVENT = 'velmora-core-arrived';
let answered = false;
const tell = (state) => window.dispatchEvent(new CustomEvent(CORE_EVENT, { detail: state }));

// The web edition's page names its core's worker; the window's and the browser mode's pages do not.
export function webCoreUrl() {
  return document.querySelector('meta[name="velmora-core"]')?.getAttribute('content') || null;
}

function failAll(reason) {
  for (const { reject } of waiting.values()) reject(new CommandError('unreachable', reason));
  waiting.clear();
  worker?.terminate();
  worker = null;
  tell('failed');
}

// The name a download is saved under. Chromium writes each invisible format character of a name (the
// half-space among them) as "_"; the other engines keep them.
export function downloadedName(name) {
  const chromium = navigator.userAgentData?.brands?.some((b) => b.brand === 'Chromium') ?? false;
  return chromium ? name.replace(/\p{Cf}/gu, '_') : name;
}

function offerDownload({ name, bytes }) {
  const type = name.endsWith('.csv') ? 'text/csv;charset=utf-8' : 'text/plain;charset=utf-8';
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// Stored data the program did not write (records of the user's folder, a remembered choice) was set aside:
// said once, above the page (which renders replace), with a way to close it.
export function sayStoredDataSetAside() {
  if (document.getElementById('storage-notice')) return;
  const notice = document.createElement('div');
  notice.id = 'storage-notice';
  notice.className = 'notice';
  notice.setAttribute('role', 'status');
  notice.textContent = t('web.dataSetAside');
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'btn-sm';
  close.textContent = t('save.close');
  close.addEventListener('click', () => notice.remove());
  notice.append(close);
  document.body.prepend(notice);
}

// The first time something of the user's is kept, the browser is asked to keep the site's storage even
// when the device runs short of space (help.js says what that means).
let persistenceAsked = false;
function askToPersist() {
  if (persistenceAsked) return;
  persistenceAsked = true;
  navigator.storage?.persist?.().catch(() => {});
}

// Another tab changed the user's folder: whatever lists it (the saved rule sets) reads it again.
export const FOLDER_CHANGED = 'velmora-folder-changed';

// The worker found the server holding another build than this page's (a deploy under way, or a newer one
// kept for offline use): the page loads again whole rather than run a mix, once a minute at most, so a
// deploy still under way after that leaves the core unreachable instead of reloading without end.
const RELOADED_AT = 'velmora.reloaded-for-another-build';
function reloadForAnotherBuild() {
  try {
    if (Date.now() - Number(sessionStorage.getItem(RELOADED_AT) ?? 0) > 60_000) {
      sessionStorage.setItem(RELOADED_AT, String(Date.now()));
      window.location.reload();
      return;
    }
  } catch {
    // No session storage: no way to know whether this already happened.
  }
  failAll('another build');
}

function coreWorker(url) {
  if (!worker) {
    worker = new Worker(url);
    answered = false;
    tell('loading');
    worker.onmessage = ({ data }) => {
      if (data.otherBuild) return reloadForAnotherBuild();
      if (data.coreArrived !== undefined && !answered) {
        window.dispatchEvent(new CustomEvent(CORE_ARRIVED_EVENT, { detail: data.coreArrived }));
      }
      if (data.setAside) sayStoredDataSetAside();
      if (data.changedElsewhere) window.dispatchEvent(new Event(FOLDER_CHANGED));
      if (data.wrote) askToPersist();
      // The first answer, not a notice sent while the core starts.
      if (data.id && !answered) {
        answered = true;
        tell('ready');
      }
      const pending = waiting.get(data.id);
      waiting.delete(data.id);
      for (const file of data.downloads ?? []) offerDownload(file);
      pending?.resolve(data.answer);
    };
    worker.onerror = (event) => failAll(event.message || 'worker failed');
  }
  return worker;
}

// The envelope the core answered, undecoded. `text`, when given, is {key, file}: a file the worker reads
// as that argument.
export function overWorker(url, cmd, args, text = null) {
  return new Promise((resolve, reject) => {
    nextId += 1;
    waiting.set(nextId, { resolve, reject });
    coreWorker(url).postMessage({ id: nextId, cmd, args, text });
  });
}
