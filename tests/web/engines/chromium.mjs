// Debian's Chromium through Playwright, with the flags and fresh profile of the other browser tests.

import { launchBrowser } from '../../e2e/helpers.mjs';
import { drivenPage } from './page.mjs';

export async function launch({ width, height }) {
  const browser = await launchBrowser({ width, height });
  const page = await browser.context.newPage();
  const consoleErrors = [];
  page.on('console', (msg) => msg.type() === 'error' && consoleErrors.push(msg.text()));
  page.on('pageerror', (err) => consoleErrors.push(String(err)));
  return drivenPage({
    consoleErrors: async () => consoleErrors,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    click: (selector) => page.click(selector),
    fill: (selector, text) => page.fill(selector, text),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    close: () => browser.close(),
  });
}
