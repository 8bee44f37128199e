// Debian's Chromium through Playwright, with the flags and fresh profile of the other browser tests.

import { launchBrowser } from '../../e2e/helpers.mjs';
import { devtoolsPage } from './page.mjs';

export async function launch({ width, height }) {
  const browser = await launchBrowser({ width, height });
  const page = await browser.context.newPage();
  return devtoolsPage(page, { close: () => browser.close() });
}
