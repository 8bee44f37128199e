// While the web edition's core is fetched and started (its first call on a cold start may wait seconds),
// a line at the top of the page says so, with a running bar; it goes at the core's first answer.

import { CORE_EVENT } from './web-core.js';
import { t } from './i18n.js';


export function startCoreStatus() {
  window.addEventListener(CORE_EVENT, ({ detail }) => {
    let line = document.getElementById('core-status');
    if (detail !== 'loading') {
      line?.remove();
      return;
    }
    if (!line) {
      line = document.createElement('div');
      line.id = 'core-status';
      line.className = 'core-status';
      line.setAttribute('role', 'status');
      line.innerHTML = `<span>${t('core.loading')}</span><span class="core-status-bar" aria-hidden="true"></span>`;
      document.body.append(line);
    }
  });
}
