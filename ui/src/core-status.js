// While the web edition's core is fetched and started (its first call on a cold start may wait seconds),
// a line at the top of the page says so: how much of the core has arrived while it downloads, then a running
// bar while it starts; it goes at the core's first answer.

import { CORE_ARRIVED_EVENT, CORE_EVENT } from './web-core.js';
import { shownDigits } from './digits.js';
import { t } from './i18n.js';

function statusLine() {
  let line = document.getElementById('core-status');
  if (!line) {
    line = document.createElement('div');
    line.id = 'core-status';
    line.className = 'core-status';
    line.innerHTML = `<span role="status">${t('core.loading')}</span><span class="core-status-share" aria-hidden="true"></span>`
      + `<span class="core-status-bar" role="progressbar" aria-label="${t('core.loading')}"></span>`;
    document.body.append(line);
  }
  return line;
}

export function startCoreStatus() {
  window.addEventListener(CORE_EVENT, ({ detail }) => {
    if (detail === 'loading') statusLine();
    else document.getElementById('core-status')?.remove();
  });
  window.addEventListener(CORE_ARRIVED_EVENT, ({ detail: share }) => {
    const line = document.getElementById('core-status');
    if (!line) return;
    const bar = line.querySelector('.core-status-bar');
    // All of it arrived: the core is being started, for a time no share can tell.
    const measured = share < 1;
    const percent = Math.floor(share * 100);
    bar.classList.toggle('measured', measured);
    bar.style.width = measured ? `${percent}%` : '';
    if (measured) bar.setAttribute('aria-valuenow', String(percent));
    else bar.removeAttribute('aria-valuenow');
    line.querySelector('.core-status-share').textContent = measured ? ` ${t('core.arrived', { percent: shownDigits(percent) })}` : '';
  });
}
