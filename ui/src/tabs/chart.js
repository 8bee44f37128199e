// Charts tab: four boxes whose canvases charts.js fills after every render.

import { CHARTS, drawCharts } from '../charts.js';

export function view() {
  const boxes = CHARTS.map(
    (c) => `<div class="chart-box"><h4>${c.title}</h4><div class="chart-canvas-wrap"><canvas id="${c.canvas}"></canvas></div></div>`,
  ).join('');
  return `<section class="panel">
  <h3>📊 نمودار\u200cهای آماری دیکشنری</h3>
  <p class="dim">اول از دکمه\u200cی «بارگذاری» در بالای صفحه، دیکشنری را بارگذاری کن.</p>
  <div class="chart-grid">${boxes}</div>
</section>`;
}

export function bind() {}

export function afterBind() {
  setTimeout(drawCharts, 0);
}
