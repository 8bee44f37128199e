// The run pattern every text tab follows: guard, busy on, render, invoke, store, busy off, render.

import { state, isBlank } from './state.js';
import { invoke } from './invoke.js';
import { render } from './render.js';

// Result field -> the last request that wrote it, so a not-loaded error can be answered by loading and
// asking the very same thing again.
const lastRequests = new Map();

export function rememberRequest(field, again) {
  lastRequests.set(field, again);
}

export function repeatRequest(field) {
  return lastRequests.get(field)?.();
}

export async function runTextCommand(options) {
  const { busy, input, result, command, args, errorPrefix = 'خطا: ', interim } = options;
  if (state[busy]) return;
  if (input && isBlank(state[input])) return;
  const callArgs = args();
  rememberRequest(result, () => runTextCommand({ ...options, input: undefined, args: () => callArgs }));
  state[busy] = true;
  if (interim !== undefined) state[result] = interim;
  render();
  try {
    const value = await invoke(command, callArgs);
    state[result] = typeof value === 'string' ? value : JSON.stringify(value);
  } catch (err) {
    state[result] = errorPrefix + err;
  } finally {
    state[busy] = false;
    render();
  }
}
