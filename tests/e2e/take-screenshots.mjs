// Takes the charts screenshots (light and dark, 1100 × 800) in Chromium; the window's own are taken by
// take-window-screenshots.sh. Usage: VELMORA_BIN=build/velmora node tests/e2e/take-screenshots.mjs (from ui/)

import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mkdir } from 'node:fs/promises';
import { startBackend, launchBrowser, openApp } from './helpers.mjs';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'docs', 'screenshots');
await mkdir(out, { recursive: true });
const backend = await startBackend();
try {
  for (const scheme of ['light', 'dark']) {
    const browser = await launchBrowser({ colorScheme: scheme });
    const app = await openApp(browser.context, backend.url);
    await app.loadDictionary();
    await app.page.evaluate(() => document.fonts.ready);
    await app.tab('chart');
    await app.page.waitForTimeout(1500);
    await app.page.screenshot({ path: join(out, `velmora-charts-${scheme}.png`) });
    await browser.close();
  }
} finally {
  await backend.stop();
}
