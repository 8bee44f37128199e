// The run pattern every text tab follows: guard, busy on, render, invoke, store, busy off, render.

import { isBlank } from './state.js';
import { errorText, errorCode } from './errors.js';

// Tab id -> the last request it made, so a not-loaded error can be answered by loading and asking the
// very same thing again.
export function createRequests() {
  const last = new Map();
  return {
    remember(tab, again) { last.set(tab, again); },
    repeat(tab) { return last.get(tab)?.(); },
  };
}

// The fields a text tab's slice carries for this pattern.
export const TEXT_FIELDS = { input: '', result: '', running: false, failure: '' };

// Runs `command` for the tab whose slice is `s` (fields of TEXT_FIELDS): the answer, or the error after
// `errorPrefix`, becomes s.result, and s.failure the error's code. A run typed by the user is remembered
// in the tab's history; running it again after a load is not. Answers true once the command succeeded,
// false when it failed, and nothing when the guard stopped it.
export async function runTextCommand(ctx, tab, s, options, typed = true) {
  const { command, args, errorPrefix = 'خطا: ', interim } = options;
  if (s.running) return undefined;
  if (typed && isBlank(s.input)) return undefined;
  const callArgs = args();
  const input = s.input;
  ctx.requests.remember(tab, () => runTextCommand(ctx, tab, s, { ...options, args: () => callArgs }, false));
  s.running = true;
  if (interim !== undefined) s.result = interim;
  ctx.render();
  try {
    const value = await ctx.invoke(command, callArgs);
    s.result = typeof value === 'string' ? value : JSON.stringify(value);
    s.failure = '';
    if (typed) await ctx.history.remember(tab, input);
    return true;
  } catch (err) {
    s.result = errorPrefix + errorText(err);
    s.failure = errorCode(err);
    return false;
  } finally {
    s.running = false;
    ctx.render();
  }
}
