// The user's folder in the browser's storage, in Chromium from a plain static server: records the program did
// not write (null, {}, a number for a path, a file where a folder is; every record at once; the remembered
// rules) are set aside, never deleted, and the page still answers in Persian; a write the browser refuses
// answers `io` and the tab keeps answering; two tabs of one profile keep each other's history and sets.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openApp } from '../e2e/helpers.mjs';
import { startStaticServer } from './static-server.mjs';

const WEB_DIR = process.env.VELMORA_WEB_DIR;
const BIN = process.env.VELMORA_BIN;
const skip = !(WEB_DIR && BIN) && 'VELMORA_WEB_DIR and VELMORA_BIN are needed';
const PERSIAN_ONLY = /^[^A-Za-z]*$/;

function cli(xdg, cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(BIN, ['run', cmd, JSON.stringify(args)], { env: { ...process.env, XDG_DATA_HOME: xdg } },
      (err, stdout, stderr) => (err ? reject(new Error(`${cmd}: ${stderr || err.message}`)) : resolve(stdout)));
  });
}

// Runs `use(db)` in the page on the site's database, with `done` turning a request into a promise.
function inDatabase(page, use, arg) {
  return page.evaluate(async ([source, value]) => {
    const done = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const db = await done(indexedDB.open('velmora-data'));
    try {
      // eslint-disable-next-line no-new-func
      return await new Function('db', 'done', 'value', `return (${source})(db, done, value);`)(db, done, value);
    } finally {
      db.close();
    }
  }, [use.toString(), arg]);
}

const everything = (page, store) => inDatabase(page, async (db, done, name) => {
  const files = db.transaction(name, 'readonly').objectStore(name);
  const [keys, values] = await Promise.all([done(files.getAllKeys()), done(files.getAll())]);
  return keys.map((key, i) => ({ key, value: values[i] }));
}, store);

// `quota`, when given, is the origin's storage quota in bytes from before the site first opens (Chromium
// holds to the quota it first knew for as long as it runs). The site is served under a folder, as a code
// host's project pages serve it, so the storage's paths are checked where they are hardest to get right.
async function site({ quota } = {}) {
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-web-'));
  const server = await startStaticServer(WEB_DIR, { prefix: '/velmora/' });
  const browser = await launchBrowser();
  if (quota !== undefined) {
    const blank = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(blank);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: quota });
  }
  const app = await openApp(browser.context, server.url);
  return {
    xdg, server, browser, app,
    close: async () => {
      await browser.close();
      await server.close();
      await rm(xdg, { recursive: true, force: true });
    },
  };
}

// Calculates `word` on the calc tab and checks the report is the one `velmora run` prints.
async function calculates({ app, xdg }, word) {
  await app.tab('calc');
  await app.page.fill('#c-input', word);
  await app.page.press('#c-input', 'Enter');
  const report = await cli(xdg, 'calc_abjad', { input: word });
  await app.page.waitForFunction((w) => document.querySelector('pre.output')?.textContent === w, report, { timeout: 20000 }).catch(() => {});
  assert.equal(await app.output(), report, word);
}

const historyOf = async (page) => {
  await page.waitForSelector('#hist-calc [role="option"]', { state: 'attached' }).catch(() => {});
  return page.$$eval('#hist-calc [role="option"]', (os) => os.map((o) => o.textContent));
};

// Saves a copy of the default rules under `name`; the sentence the tab shows.
async function saveSet(app, name) {
  await app.tab('rules');
  await app.page.waitForSelector('#r-from');
  await app.page.selectOption('#r-from', 'iranian');
  await app.page.fill('#r-name', name);
  await app.page.click('#r-save');
  await app.page.waitForSelector('.panel .status-ok, .panel .inline-error');
  return app.page.textContent('.panel .status-ok, .panel .inline-error');
}
// The answers of `calls` ([cmd, args] each) sent at once to a core of the page's own, as another tab's would be.
const overOwnCore = (page, calls) => page.evaluate((list) => new Promise((resolve) => {
  const core = new Worker(document.querySelector('meta[name="velmora-core"]').content);
  const answers = [];
  core.onmessage = ({ data }) => {
    if (!data.id) return;
    answers[data.id - 1] = data.answer;
    if (answers.filter(Boolean).length === list.length) resolve(answers);
  };
  list.forEach(([cmd, args], i) => core.postMessage({ id: i + 1, cmd, args }));
}), calls);
const setsListed = (page) => page.$$eval('#r-chosen option', (os) => os.map((o) => o.textContent));

describe('records the program did not write', { skip }, () => {
  let s;
  before(async () => { s = await site(); });
  after(async () => s?.close());

  test('are set aside, the rest kept, and the page answers in Persian after a reload', async () => {
    const { app } = s;
    await calculates(s, 'علی');
    assert.match(await saveSet(app, 'قواعد من'), /ذخیره/);
    const sound = await everything(app.page, 'files');
    const folderOfFile = sound.map(({ key }) => key.slice(0, key.lastIndexOf('/'))).find((f) => f !== '/data');
    assert.ok(folderOfFile, sound.map(({ key }) => key).join(' '));
    const damage = [['/data/null.txt', null], ['/data/empty.txt', {}], [42, { bytes: new Uint8Array([1]) }], [folderOfFile, { bytes: new Uint8Array([1]) }]];
    await inDatabase(app.page, async (db, done, records) => {
      const tx = db.transaction('files', 'readwrite');
      for (const [key, value] of records) tx.objectStore('files').put(value?.bytes ? { bytes: new Uint8Array(value.bytes) } : value, key);
      await new Promise((resolve) => { tx.oncomplete = resolve; });
    }, damage.map(([key, value]) => [key, value?.bytes ? { bytes: [...value.bytes] } : value]));
    await app.page.evaluate(() => localStorage.setItem('velmora.rules', 'x\u0000y'));

    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await calculates(s, 'محمد');
    await app.page.waitForSelector('#storage-notice');
    assert.match(await app.page.textContent('#storage-notice'), PERSIAN_ONLY);
    assert.deepEqual(await historyOf(app.page), ['محمد', 'علی']);
    await app.tab('rules');
    assert.ok((await setsListed(app.page)).includes('قواعد من'));

    const kept = await everything(app.page, 'quarantine');
    assert.deepEqual(kept.map(({ value }) => value.key).sort(), damage.map(([key]) => key).sort());
    assert.deepEqual(kept.find(({ value }) => value.key === '/data/null.txt').value.record, null);
    const left = (await everything(app.page, 'files')).map(({ key }) => key);
    for (const [key] of damage) assert.ok(!left.includes(key), String(key));
    assert.deepEqual(await app.page.evaluate(() => [localStorage.getItem('velmora.rules'), localStorage.getItem('velmora.rules.set-aside')]),
      [null, 'x\u0000y']);
    assert.deepEqual(app.consoleErrors, []);
  });

  test('every record damaged at once: set aside, and the page starts empty and answers', async () => {
    const { app } = s;
    await calculates(s, 'علی');
    const before = await everything(app.page, 'files');
    assert.ok(before.length > 0);
    await inDatabase(app.page, async (db) => {
      const tx = db.transaction(['files', 'stamps'], 'readwrite');
      const keys = await new Promise((resolve) => { tx.objectStore('files').getAllKeys().onsuccess = (e) => resolve(e.target.result); });
      for (const key of keys) {
        tx.objectStore('files').put(null, key);
        tx.objectStore('stamps').put('x', key);
      }
      await new Promise((resolve) => { tx.oncomplete = resolve; });
    });
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await calculates(s, 'رضا');
    assert.deepEqual(await historyOf(app.page), ['رضا']);
    const kept = (await everything(app.page, 'quarantine')).filter(({ value }) => value.store === 'files' && value.record === null);
    for (const { key } of before) assert.ok(kept.some(({ value }) => value.key === key), key);
    assert.deepEqual(app.consoleErrors, []);
  });
});

describe('a remembered choice of rules the program did not write', { skip }, () => {
  let s;
  before(async () => { s = await site(); });
  after(async () => s?.close());

  test('is set aside with the notice, and the default rules count', async () => {
    const { app } = s;
    await app.page.evaluate(() => localStorage.setItem('velmora.rules', 'x'.repeat(5000)));
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await app.page.waitForSelector('#storage-notice');
    await calculates(s, 'محمد');
    assert.equal(await app.page.inputValue('#c-rules'), 'iranian');
    assert.equal(await app.page.evaluate(() => localStorage.getItem('velmora.rules.set-aside')), 'x'.repeat(5000));
  });
});

describe('a write the browser refuses', { skip }, () => {
  let s;
  before(async () => { s = await site({ quota: 1 }); });
  after(async () => s?.close());

  test('answers io in Persian, keeps nothing of it, and the tab keeps answering', async () => {
    const { app } = s;
    await calculates(s, 'علی');
    const said = await saveSet(app, 'قواعد پر');
    assert.match(said, /حافظه/);
    assert.match(said, PERSIAN_ONLY);
    // The tab's own core holds only what was kept: listed again, as when another tab changes the folder.
    await app.page.evaluate(() => window.dispatchEvent(new Event('velmora-folder-changed')));
    await calculates(s, 'محمد');
    await app.tab('rules');
    assert.ok(!(await setsListed(app.page)).includes('قواعد پر'));
    assert.match(await saveSet(app, 'قواعد پر'), /حافظه/);
    await calculates(s, 'حسن');
    await app.page.reload();
    await app.page.waitForSelector('#app .shell');
    await app.tab('rules');
    assert.ok(!(await setsListed(app.page)).includes('قواعد پر'));
    assert.deepEqual(app.consoleErrors, []);
  });
});

describe('two tabs of one profile', { skip }, () => {
  let s;
  let other;
  before(async () => {
    s = await site();
    other = await openApp(s.browser.context, s.server.url);
  });
  after(async () => s?.close());

  test('keep every history entry either adds, and list a set the other saved', async () => {
    const tabs = [s.app, other];
    const words = ['علی', 'رضا', 'حسن', 'تقی', 'محمد', 'زهرا'];
    for (const [i, word] of words.entries()) await calculates({ ...s, app: tabs[i % 2] }, word);
    for (const app of tabs) {
      await app.page.reload();
      await app.page.waitForSelector('#app .shell');
      await app.tab('calc');
      assert.deepEqual(await historyOf(app.page), [...words].reverse());
    }
    assert.match(await saveSet(s.app, 'قواعد مشترک'), /ذخیره/);
    // Both at once, as fast as the cores answer: each tab's read, change and write of a history is never
    // split by the other's.
    const together = [0, 1].map((t) => Array.from({ length: 15 }, (_, i) => `واژه${t}-${i}`));
    await Promise.all(tabs.map((app, i) => overOwnCore(app.page, together[i].map((input) => ['history_add', { tab: 'wafq', input }]))));
    const [listed] = await overOwnCore(s.app.page, [['history_list', { tab: 'wafq' }]]);
    assert.deepEqual(new Set(listed.value), new Set(together.flat()));
    assert.deepEqual([...s.app.consoleErrors, ...other.consoleErrors], []);
  });
});
