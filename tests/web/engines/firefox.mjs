// Debian's Firefox ESR through Puppeteer over WebDriver BiDi. As root it needs nothing more than a fresh
// profile folder (Puppeteer writes its automation preferences there); it runs headless, no display needed.

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { devtoolsPage } from './page.mjs';

const require = createRequire(new URL('../../../ui/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const BINARY = '/usr/bin/firefox-esr';

export async function launch({ width, height }) {
  const profile = await mkdtemp(join(tmpdir(), 'velmora-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: BINARY,
    headless: true,
    userDataDir: profile,
    defaultViewport: { width, height },
    extraPrefsFirefox: { 'intl.accept_languages': 'fa-IR' },
  });
  const page = await browser.newPage();
  return devtoolsPage(page, {
    async fill(selector, text) {
      // Puppeteer's fill types a short text key by key, as a person would, and puts a long one (a poem) in at
      // once, as a paste would.
      await page.locator(selector).fill(text);
    },
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  });
}
