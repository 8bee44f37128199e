// Calls a backend command: through the desktop window's script bridge, or over HTTP in serve mode.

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

// Whatever went wrong, the tabs get a plain text to show.
export function errorText(err) {
  if (err instanceof Error) return err.message;
  if (typeof err === 'string') return err;
  if (err && typeof err.message === 'string') return err.message;
  return String(err);
}

async function overHttp(cmd, args) {
  const response = await fetch(`/invoke/${encodeURIComponent(cmd)}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Velmora-Token': serveToken() },
    body: JSON.stringify(args),
  });
  let answer;
  try {
    answer = await response.json();
  } catch {
    throw new Error(`HTTP ${response.status}`);
  }
  return unwrap(answer, `HTTP ${response.status}`);
}

// Both transports answer with the envelope {ok, value} or {ok: false, code, error}.
function unwrap(answer, fallback) {
  if (answer && answer.ok === true) return answer.value;
  if (answer && typeof answer.error === 'string') throw new Error(answer.error);
  throw new Error(fallback);
}

export async function invoke(cmd, args = {}) {
  const bridge = desktopBridge();
  try {
    if (bridge) return unwrap(await bridge.postMessage({ cmd, args }), 'bridge');
    return await overHttp(cmd, args);
  } catch (err) {
    throw errorText(err);
  }
}

// Read the token once at start so it survives later hash changes and reloads.
serveToken();
