// The run pattern every text tab follows: guard, busy on, render, invoke, store, busy off, render.

import { state, isBlank } from './state.js';
import { invoke } from './invoke.js';
import { render } from './render.js';

export async function runTextCommand({ busy, input, result, command, args, errorPrefix = 'خطا: ', interim }) {
  if (state[busy]) return;
  if (input && isBlank(state[input])) return;
  const callArgs = args();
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
