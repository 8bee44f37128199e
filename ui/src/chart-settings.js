// What the four dictionary charts of the charts tab are and how each is set up from its chart_data series;
// charts.js draws them.

import { t } from './i18n.js';
import { shownDigits } from './digits.js';

const VIOLET = '#7c3aed';
const TICKS = { color: '#888', font: { family: 'Vazirmatn', size: 11 } };

export const CHARTS = [
  { canvas: 'chart-letters', action: 'letters', type: 'bar', label: 'frequency' },
  { canvas: 'chart-abjad', action: 'abjad', type: 'line', label: 'words' },
  { canvas: 'chart-tabaye', action: 'tabaye', type: 'doughnut' },
  { canvas: 'chart-length', action: 'length', type: 'bar', label: 'words' },
];

// Forty one-letter bars are narrower than their widest letters (س, ش, ص…), and Chart.js would drop
// most labels to make room: every letter stays, every other one a line lower so neighbours never meet.
function letterTicks(labels) {
  return {
    ...TICKS,
    autoSkip: false,
    maxRotation: 0,
    minRotation: 0,
    // Two bars' width holds the widest letter, about 1.25 of its size, with room to spare.
    font: (c) => {
      const perBar = (c.chart.width - 50) / Math.max(labels.length, 1);
      return { ...TICKS.font, size: Math.max(7, Math.min(11, Math.floor(1.4 * perBar))) };
    },
    callback: (_value, index) => (index % 2 === 0 ? labels[index] : ['', labels[index]]),
  };
}

// The settings of one chart of a series. Values and lengths along an axis are in the page's digits, as its
// counts are; a count is whole, so its axis has no steps between.
export function chartSettings(def, pairs) {
  const labels = pairs.map((p) => (typeof p[0] === 'number' ? shownDigits(p[0]) : p[0]));
  const values = pairs.map((p) => p[1]);
  if (def.type === 'doughnut') {
    return {
      type: 'doughnut',
      data: { labels, datasets: [{ data: values, backgroundColor: ['#ef4444', '#3b82f6', '#10b981', '#f59e0b'] }] },
      options: {
        responsive: true,
        maintainAspectRatio: false,
        plugins: {
          legend: { position: 'bottom', labels: { color: '#888', font: { family: 'Vazirmatn', size: 13 } } },
        },
      },
    };
  }
  const dataset = { label: def.label && t(`chart.label.${def.label}`), data: values };
  if (def.type === 'line') {
    Object.assign(dataset, {
      borderColor: VIOLET,
      backgroundColor: 'rgba(124,58,237,0.15)',
      fill: true,
      tension: 0.3,
      pointRadius: 2,
    });
  } else {
    dataset.backgroundColor = VIOLET;
  }
  return {
    type: def.type,
    data: { labels, datasets: [dataset] },
    options: {
      responsive: true,
      maintainAspectRatio: false,
      plugins: { legend: { display: false } },
      scales: { x: { ticks: def.action === 'letters' ? letterTicks(labels) : TICKS }, y: { ticks: { ...TICKS, precision: 0 } } },
    },
  };
}
