// Draws the four dictionary charts of the charts tab from chart_data series.

import {
  Chart,
  BarController,
  BarElement,
  LineController,
  LineElement,
  PointElement,
  DoughnutController,
  ArcElement,
  CategoryScale,
  LinearScale,
  Legend,
  Tooltip,
  Filler,
} from 'chart.js';
import { invoke } from './invoke.js';
import { errorText, errorCode } from './errors.js';
import { t } from './i18n.js';

Chart.register(
  BarController, BarElement, LineController, LineElement, PointElement,
  DoughnutController, ArcElement, CategoryScale, LinearScale, Legend, Tooltip, Filler,
);
Chart.defaults.font.family = 'Vazirmatn';

const VIOLET = '#7c3aed';
const TICKS = { color: '#888', font: { family: 'Vazirmatn', size: 11 } };

export const CHARTS = [
  { canvas: 'chart-letters', action: 'letters', type: 'bar', label: 'frequency' },
  { canvas: 'chart-abjad', action: 'abjad', type: 'line', label: 'words' },
  { canvas: 'chart-tabaye', action: 'tabaye', type: 'doughnut' },
  { canvas: 'chart-length', action: 'length', type: 'bar', label: 'words' },
];

const registry = new Map();

// Chart.js follows its box through ResizeObserver, which WebKitGTK does not always notify after the
// window is resized; the window's own resize event does arrive, so the charts follow that too.
export function followWindowSize() {
  window.addEventListener('resize', () => {
    for (const chart of registry.values()) chart.resize();
  });
}
let generation = 0;
let fontReady = null;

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

function settings(def, pairs) {
  const labels = pairs.map((p) => (def.type === 'doughnut' ? p[0] : String(p[0])));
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
      scales: { x: { ticks: def.action === 'letters' ? letterTicks(labels) : TICKS }, y: { ticks: TICKS } },
    },
  };
}

// A message drawn on the canvas itself, sized to its box so the text is not stretched.
function writeOnCanvas(canvas, text, size, colour) {
  const box = canvas.parentElement ?? canvas;
  canvas.width = Math.max(1, Math.floor(box.clientWidth));
  canvas.height = Math.max(1, Math.floor(box.clientHeight));
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.font = `${size}px Vazirmatn`;
  ctx.fillStyle = colour;
  ctx.textAlign = 'left';
  ctx.fillText(text, 20, 40);
}

function disposeAll() {
  for (const chart of registry.values()) {
    try { chart.destroy(); } catch { /* an already detached chart needs nothing more */ }
  }
  registry.clear();
}

export async function drawCharts() {
  const mine = ++generation;
  disposeAll();
  if (!fontReady) {
    fontReady = document.fonts.load('16px Vazirmatn').catch(() => null);
  }
  await fontReady;
  for (const def of CHARTS) {
    // A newer render started its own drawing; its canvases are not ours to touch.
    if (mine !== generation) return;
    const canvas = document.getElementById(def.canvas);
    if (!canvas) continue;
    try {
      const pairs = await invoke('chart_data', { action: def.action, bin: null });
      if (mine !== generation || !canvas.isConnected) return;
      if (!Array.isArray(pairs) || pairs.length === 0) {
        writeOnCanvas(canvas, t('chart.noData'), 16, '#888');
        continue;
      }
      registry.set(def.canvas, new Chart(canvas, settings(def, pairs)));
    } catch (err) {
      const text = errorText(err);
      console.error(`chart ${def.action} failed:`, errorCode(err), err?.message);
      if (mine === generation && canvas.isConnected) {
        writeOnCanvas(canvas, t('error.prefix') + Array.from(text).slice(0, 40).join(''), 14, '#ef4444');
      }
    }
  }
}
