// WebKitGTK through Debian's WebKitWebDriver and Selenium, driving the MiniBrowser that WebKitGTK ships.
// MiniBrowser draws a real window, so this engine needs a display (the tests run under xvfb-run); it takes
// `--automation` in `webkitgtk:browserOptions`, without which the driver refuses the session ("Failed to
// match capabilities"). Each session starts with empty storage (no service worker, IndexedDB or local storage
// left by the one before), which is the fresh profile the other engines get.

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { drivenPage } from './page.mjs';

const require = createRequire(new URL('../../../ui/package.json', import.meta.url));
const { Builder, By } = require('selenium-webdriver');

const DRIVER = '/usr/bin/WebKitWebDriver';
const BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebKitWebDriver 2.50 has no log endpoint and refuses `webSocketUrl` (so no BiDi either): nothing reports
// the console. The page records its own errors instead, through listeners put in after each navigation, so
// what it logs or throws while it loads goes unseen.
function listenForErrors() {
  window.velmoraErrors = [];
  const logError = console.error.bind(console);
  console.error = (...args) => {
    window.velmoraErrors.push(args.map(String).join(' '));
    logError(...args);
  };
  window.addEventListener('error', (e) => window.velmoraErrors.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => window.velmoraErrors.push(String(e.reason)));
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function startDriver() {
  const port = await freePort();
  const child = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i += 1) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      if ((await fetch(`${url}/status`)).ok) break;
    } catch (err) {
      if (i > 200) throw err;
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return {
    url,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill('SIGTERM');
    }),
  };
}

const UNCLICKABLE_YET = new Set(['ElementNotInteractableError', 'ElementClickInterceptedError']);

export async function launch({ width, height }) {
  const server = await startDriver();
  let driver;
  try {
    driver = await new Builder().usingServer(server.url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation'] },
    }).build();
    await driver.manage().window().setRect({ width, height });
  } catch (err) {
    await server.close();
    throw err;
  }
  const element = (selector) => driver.findElement(By.css(selector));
  const consoleErrors = [];
  const gatherErrors = async () => consoleErrors.push(...(await driver.executeScript('return window.velmoraErrors?.splice(0) ?? []')));
  const navigate = async (go) => {
    await gatherErrors();
    await go();
    await driver.executeScript(`(${listenForErrors})()`);
  };
  // WebKit's driver refuses a click while the element is still being laid out or covered (seen under a loaded
  // machine at the walk's first click); a person would wait for it, so the click does, for a bounded time.
  const click = async (selector) => {
    const deadline = Date.now() + 5000;
    for (;;) {
      try {
        return await (await element(selector)).click();
      } catch (err) {
        if (!UNCLICKABLE_YET.has(err.name) || Date.now() > deadline) throw err;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  };
  return drivenPage({
    async consoleErrors() {
      await gatherErrors();
      return consoleErrors;
    },
    goto: (url) => navigate(() => driver.get(url)),
    reload: () => navigate(() => driver.navigate().refresh()),
    click,
    // The field's text is selected and replaced by one insertion, as a paste over it does (and as Playwright's
    // fill does in Chromium), in one script so no redraw comes between. The driver's own clear would not do:
    // WebKit's empties the field without an input event, so the page still holds the old value and a redraw
    // before the insertion (seen under a loaded machine) put it back, «20» and «4» making «204». Typed keys
    // would not do either: a tab typed moves the focus in WebKit, as it does for a person, and a poem's
    // hemistichs are parted by tabs.
    async fill(selector, text) {
      await click(selector);
      await driver.executeScript(`const field = document.querySelector(arguments[0]);
        field.focus();
        field.select();
        document.execCommand(arguments[1] ? 'insertText' : 'delete', false, arguments[1]);`, selector, text);
    },
    evaluate: (fn, arg) => driver.executeScript(`return (${fn}).apply(null, arguments)`, arg),
    async close() {
      await driver.quit().catch(() => {});
      await server.close();
    },
  });
}
