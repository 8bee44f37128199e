// Calls a backend command: through the desktop window's script bridge, over HTTP in serve mode, or through
// the WebAssembly core in the web edition. All answer with the same envelope, {ok:true, value} or
// {ok:false, code, error}, decoded in one place.

import contract from 'velmora:contract';
import { contractProblem } from './contract.js';
import { CommandError } from './errors.js';
import { overWorker, webCoreUrl } from './web-core.js';

const TOKEN_KEY = 'velmora-token';

function serveToken() {
  const match = /(?:^#|&)token=([^&]*)/.exec(location.hash);
  if (match) {
    const token = decodeURIComponent(match[1]);
    try { sessionStorage.setItem(TOKEN_KEY, token); } catch { /* storage may be off; the hash still works */ }
    return token;
  }
  try { return sessionStorage.getItem(TOKEN_KEY) ?? ''; } catch { return ''; }
}

// Read once at start so the token survives later hash changes and reloads.
export function keepServeToken() {
  serveToken();
}

function desktopBridge() {
  return window.webkit?.messageHandlers?.invoke ?? null;
}

// Only the window can hand the exports folder to the system's file manager; a browser shows its path.
export function canOpenExportsFolder() {
  return Boolean(window.webkit?.messageHandlers?.openExportsFolder);
}

export function openExportsFolder() {
  window.webkit.messageHandlers.openExportsFolder.postMessage(null);
}

export function decodeEnvelope(answer) {
  if (answer?.ok === true && 'value' in answer) return answer.value;
  if (answer?.ok === false && typeof answer.code === 'string') {
    throw new CommandError(answer.code, typeof answer.error === 'string' ? answer.error : '');
  }
  throw new CommandError('internal', 'malformed answer');
}

// Browser mode's server and, for a text body, the window's own scheme answer the same request.
async function overHttp(cmd, body, headers = { 'Content-Type': 'application/json' }) {
  let response;
  try {
    response = await fetch(`/invoke/${encodeURIComponent(cmd)}`, {
      method: 'POST',
      headers: { ...headers, 'X-Velmora-Token': serveToken() },
      body,
    });
  } catch (err) {
    throw new CommandError('unreachable', String(err));
  }
  let answer;
  try {
    answer = await response.json();
  } catch {
    throw new CommandError('unreachable', `HTTP ${response.status}`);
  }
  return decodeEnvelope(answer);
}

async function overBridge(bridge, cmd, args) {
  let answer;
  try {
    answer = await bridge.postMessage({ cmd, args });
  } catch (err) {
    throw new CommandError('unreachable', String(err?.message ?? err));
  }
  return decodeEnvelope(answer);
}

function refused(cmd, args) {
  const problem = contractProblem(contract, cmd, args);
  if (!problem) return null;
  // Said on the console too: the browser tests fail on any such line.
  console.error(`velmora contract: ${problem}`);
  return Promise.reject(new CommandError('bad_argument', problem));
}

export function invoke(cmd, args = {}) {
  const refusal = refused(cmd, args);
  if (refusal) return refusal;
  const bridge = desktopBridge();
  if (bridge) return overBridge(bridge, cmd, args);
  const core = webCoreUrl();
  if (core) return overWorker(core, cmd, args).then(decodeEnvelope);
  return overHttp(cmd, JSON.stringify(args));
}

// A call whose text argument `key` is a file the page holds: the file's bytes go after a line of the other
// arguments, never made a string of tens of megabytes to copy and encode. The web edition's worker reads
// the file there.
export function invokeWithFile(cmd, args, key, file) {
  const refusal = refused(cmd, { ...args, [key]: '' });
  if (refusal) return refusal;
  const core = webCoreUrl();
  if (core) return overWorker(core, cmd, args, { key, file }).then(decodeEnvelope);
  const body = new Blob([JSON.stringify(args), '\n', file]);
  const headers = { 'X-Velmora-Text': key };
  // The window's own scheme takes the bytes, never a Blob: WebKit's handler crashes on a Blob body.
  if (desktopBridge()) return body.arrayBuffer().then((bytes) => overHttp(cmd, bytes, headers));
  return overHttp(cmd, body, headers);
}
