// The run pattern every text tab follows: guard, busy on, render, invoke, store, busy off, render.

import { state, isBlank } from './state.js';
import { invoke } from './invoke.js';
import { render } from './render.js';
import { remember } from './history.js';

// Result field -> the last request that wrote it, so a not-loaded error can be answered by loading and
// asking the very same thing again.
const lastRequests = new Map();

export function rememberRequest(field, again) {
  lastRequests.set(field, again);
}

export function repeatRequest(field) {
  return lastRequests.get(field)?.();
}

// `history`: the tab id under which a successful input is remembered. Answers true once the command
// succeeded, false when it failed, and nothing when the guard stopped it.
export async function runTextCommand(options) {
  const { busy, input, result, command, args, errorPrefix = 'خطا: ', interim, history } = options;
  if (state[busy]) return undefined;
  if (input && isBlank(state[input])) return undefined;
  const callArgs = args();
  const typed = input ? state[input] : '';
  rememberRequest(result, () => runTextCommand({ ...options, input: undefined, history: undefined, args: () => callArgs }));
  state[busy] = true;
  if (interim !== undefined) state[result] = interim;
  render();
  try {
    const value = await invoke(command, callArgs);
    state[result] = typeof value === 'string' ? value : JSON.stringify(value);
    if (history) await remember(history, typed);
    return true;
  } catch (err) {
    state[result] = errorPrefix + err;
    return false;
  } finally {
    state[busy] = false;
    render();
  }
}
