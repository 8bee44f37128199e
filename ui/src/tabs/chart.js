// Charts tab: four boxes whose canvases charts.js fills whenever the panel is drawn anew.

import { CHARTS } from '../chart-settings.js';
import { drawCharts, followWindowSize } from '../charts.js';
import { t } from '../i18n.js';

// Without a word list the four boxes could only show four errors; one prompt with the way out says it once.
function loadPrompt() {
  return `<div class="not-loaded">
  <span>${t('chart.loadFirst')}</span>
  <button type="button" class="btn btn-primary load-rerun" data-rerun="chart">${t('dict.loadButton')}</button>
</div>`;
}

export function createTab(ctx) {
  function view() {
    if (ctx.dictionary.state !== 'ready') {
      return `<section class="panel">
  <h3>${t('chart.heading')}</h3>
  ${loadPrompt()}
</section>`;
    }
    const boxes = CHARTS.map(
      (c) => `<div class="chart-box"><h4>${t(`chart.title.${c.action}`)}</h4><div class="chart-canvas-wrap"><canvas id="${c.canvas}"></canvas></div></div>`,
    ).join('');
    return `<section class="panel">
  <h3>${t('chart.heading')}</h3>
  <div class="chart-grid">${boxes}</div>
</section>`;
  }

  function afterBind() {
    if (ctx.dictionary.state === 'ready') setTimeout(drawCharts, 0);
  }

  return { view, bind() {}, afterBind, start: followWindowSize };
}
