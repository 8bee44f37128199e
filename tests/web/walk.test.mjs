// The web edition's walk in one engine (VELMORA_ENGINE: chromium, firefox or webkit) at one window size
// (VELMORA_SCREEN: desktop or phone), from a plain static server: first visit, the word list, search, the
// calculation with its summary, counting rules, the chronogram tools, and a reload with the server stopped.
// Every engine takes every step: Firefox under WebDriver BiDi and WebKitGTK's MiniBrowser under automation
// both register the service worker and answer the reload from its cache, as Chromium does.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startStaticServer } from './static-server.mjs';
import * as walk from './walk.mjs';
import { SCREENS } from './engines/page.mjs';

const ENGINE = process.env.VELMORA_ENGINE;
const PHONE = process.env.VELMORA_SCREEN === 'phone';
const WEB_DIR = process.env.VELMORA_WEB_DIR;
const ready = ENGINE && WEB_DIR && process.env.VELMORA_BIN;

describe(`the web edition's walk in ${ENGINE}${PHONE ? ', at a phone\'s width' : ''}`, { skip: !ready && 'VELMORA_ENGINE, VELMORA_WEB_DIR and VELMORA_BIN are needed' }, () => {
  let server;
  let page;
  let xdg;

  before(async () => {
    xdg = await mkdtemp(join(tmpdir(), 'velmora-walk-'));
    server = await startStaticServer(WEB_DIR);
    page = await (await import(`./engines/${ENGINE}.mjs`)).launch(PHONE ? SCREENS.phone : SCREENS.desktop);
  });
  after(async () => {
    await page?.close();
    await server?.close();
    await rm(xdg, { recursive: true, force: true });
  });

  test('first visit', () => walk.firstVisit(page, server.url));
  test('the word list', () => walk.wordList(page, xdg));
  test('search by value', () => walk.search(page, xdg));
  test('the calculation with its summary', () => walk.calculation(page, xdg));
  test('counting rules: a preset, and a set of one\'s own', () => walk.rules(page));
  test('the chronogram tools: a year read, a poem searched, phrases composed', () => walk.chronogramTools(page, xdg));
  test('offline: a reload with the server stopped opens the site and still answers', async () => {
    let served;
    await walk.offlineReload(page, xdg, async () => {
      await server.close();
      served = server.served.length;
    });
    assert.equal(server.served.length, served, 'nothing reached the stopped server');
  });
  test('no errors on the console', async () => {
    assert.deepEqual(await page.consoleErrors(), []);
  });
});
