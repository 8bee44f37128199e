// Takes the README's screenshots (light and dark, 1100 × 800) of the calculation tab after a run.
// Usage: node tests/e2e/take-screenshots.mjs   (VELMORA_BIN selects the real server)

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
    await app.tab('calc');
    await app.page.fill('#c-input', 'محمد');
    await app.page.press('#c-input', 'Enter');
    await app.page.waitForFunction(() => !document.querySelector('pre.output').classList.contains('output-empty'));
    await app.page.evaluate(() => document.fonts.ready);
    await app.page.screenshot({ path: join(out, `velmora-${scheme}.png`) });
    await app.tab('chart');
    await app.page.waitForTimeout(1500);
    await app.page.screenshot({ path: join(out, `velmora-charts-${scheme}.png`) });
    await browser.close();
  }
} finally {
  await backend.stop();
}
