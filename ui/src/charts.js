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
import { CHARTS, chartSettings } from './chart-settings.js';

Chart.register(
  BarController, BarElement, LineController, LineElement, PointElement,
  DoughnutController, ArcElement, CategoryScale, LinearScale, Legend, Tooltip, Filler,
);
Chart.defaults.font.family = 'Vazirmatn';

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
      registry.set(def.canvas, new Chart(canvas, chartSettings(def, pairs)));
    } catch (err) {
      const text = errorText(err);
      console.error(`chart ${def.action} failed:`, errorCode(err), err?.message);
      if (mine === generation && canvas.isConnected) {
        writeOnCanvas(canvas, t('error.prefix') + Array.from(text).slice(0, 40).join(''), 14, '#ef4444');
      }
    }
  }
}
