// The charts' settings from a series: what their axes say, in the page's digits.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CHARTS, chartSettings } from '../../ui/src/chart-settings.js';

const chart = (action) => CHARTS.find((def) => def.action === action);

test('values and lengths along an axis are in the page\'s digits, letters and elements as they are', () => {
  assert.deepEqual(chartSettings(chart('abjad'), [[60, 1], [90, 1], [110, 2]]).data.labels, ['۶۰', '۹۰', '۱۱۰']);
  assert.deepEqual(chartSettings(chart('length'), [[3, 4], [12, 7]]).data.labels, ['۳', '۱۲']);
  assert.deepEqual(chartSettings(chart('letters'), [['م', 6], ['ح', 5]]).data.labels, ['م', 'ح']);
  assert.deepEqual(chartSettings(chart('tabaye'), [['آتش', 3], ['باد', 2]]).data.labels, ['آتش', 'باد']);
});

test('a count axis steps by whole numbers', () => {
  for (const action of ['letters', 'abjad', 'length']) {
    assert.equal(chartSettings(chart(action), [[1, 1], [2, 2]]).options.scales.y.ticks.precision, 0, action);
  }
});
