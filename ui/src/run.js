// The run pattern every tab follows: guard, busy on, render, ask, store, busy off, render.

import { isBlank } from './state.js';
import { errorCode, errorLine, markedErrorLine } from './errors.js';
import { revealAnswer } from './reveal.js';

// Tab id -> the last request it made, so a not-loaded error can be answered by loading and asking the
// very same thing again.
export function createRequests() {
  const last = new Map();
  return {
    remember(tab, again) { last.set(tab, again); },
    repeat(tab) { return last.get(tab)?.(); },
  };
}

// Runs one request of a tab whose slice `s` has a `running` field. Options:
//   ask()        makes the call (or calls) and answers the value;
//   show(value)  stores the answer; fail(err) stores the failure, whatever threw;
//   start()      what shows while it runs (an interim text, emptied lists), optional;
//   input, clear when `input` is given and blank, nothing is asked and clear() empties the answer: an old
//                answer would read as the answer to nothing;
//   history      {tab, input}: kept in the tab's recent inputs once the request succeeded, optional;
//   rerun        the tab id whose last request this is, asked again after a load it lacked, optional.
// Answers true once the request succeeded, false when it failed, and nothing when the guard stopped it.
export async function runCommand(ctx, s, options) {
  const { ask, show, fail, start, input, clear, history, rerun } = options;
  if (s.running) return undefined;
  if (input !== undefined && isBlank(input)) {
    clear();
    ctx.render();
    return undefined;
  }
  if (rerun) ctx.requests.remember(rerun, () => runCommand(ctx, s, options));
  s.running = true;
  start?.();
  ctx.render();
  try {
    show(await ask());
    if (history) await ctx.history.remember(history.tab, history.input);
    return true;
  } catch (err) {
    fail(err);
    return false;
  } finally {
    s.running = false;
    ctx.render();
    revealAnswer();
  }
}

// The fields a text tab's slice carries for runTextCommand.
export const TEXT_FIELDS = { input: '', result: '', running: false, failure: '' };

// A text tab's request: the answer, or the error (`marked` leads it with a cross), becomes s.result, and
// s.failure the error's code.
export function runTextCommand(ctx, tab, s, { command, args, marked = false, interim }) {
  const input = s.input;
  // Read now: asked again after a load, it is the same request, whatever was typed since.
  const callArgs = args();
  return runCommand(ctx, s, {
    input,
    clear: () => {
      s.result = '';
      s.failure = '';
    },
    ask: () => ctx.invoke(command, callArgs),
    start: () => {
      if (interim !== undefined) s.result = interim;
    },
    show: (value) => {
      s.result = typeof value === 'string' ? value : JSON.stringify(value);
      s.failure = '';
    },
    fail: (err) => {
      s.result = (marked ? markedErrorLine : errorLine)(err);
      s.failure = errorCode(err);
    },
    history: { tab, input },
    rerun: tab,
  });
}
