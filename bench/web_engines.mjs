// The web edition's first visit and its offline repeat in each of the three browser engines (Chromium,
// Firefox ESR, WebKitGTK), driven as the walk test drives them (tests/web/engines): a fresh profile per run,
// the site from a plain static server on loopback, then the same address again with the server stopped,
// served by the service worker. Each figure is performance.now() inside the page, so from the navigation's
// start, at the animation frame after the first calculation's report is shown; the calculation is asked by
// the page's own events (tab, field, button) from one script the driver sends once the navigation is done,
// so no driver's own round trips are counted in between. Prints a Markdown section for docs/benchmarks.md.
// WebKit's MiniBrowser needs a display: run under xvfb-run.
//   node web_engines.mjs WEB_DIR [RUNS]

import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { startStaticServer } from '../tests/web/static-server.mjs';
import { SCREENS } from '../tests/web/engines/page.mjs';

const [webDir, runsText = '5'] = process.argv.slice(2);
const RUNS = Number(runsText);
const ENGINES = ['chromium', 'firefox', 'webkit'];
// What each engine is, as its Debian package says (WebKit's user agent names no version of its own).
const run = (file, args) => execFileSync(file, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
const VERSIONS = {
  chromium: () => run('/usr/bin/chromium', ['--version']),
  firefox: () => run('/usr/bin/firefox-esr', ['--version']),
  webkit: () => `WebKitGTK ${run('dpkg-query', ['-W', '-f=${Version}', 'webkit2gtk-driver'])}`,
};
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(0);
const verdict = (ok) => (ok ? 'met' : '**missed**');

// Runs in the page: the first calculation of محمد, asked as a person asks it, resolved at the frame after
// its report shows.
async function firstCalculation() {
  const until = (test) => new Promise((resolve) => {
    const look = () => (test() ? resolve() : requestAnimationFrame(look));
    look();
  });
  await until(() => document.querySelector('.tab[data-tab="calc"]'));
  document.querySelector('.tab[data-tab="calc"]').click();
  await until(() => document.querySelector('#c-input'));
  const input = document.querySelector('#c-input');
  input.value = 'محمد';
  input.dispatchEvent(new Event('input', { bubbles: true }));
  document.querySelector('#c-run').click();
  await until(() => document.querySelector('pre.output')?.textContent.includes('92'));
  return new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
}

const rows = [];
for (const name of ENGINES) {
  const engine = await import(`../tests/web/engines/${name}.mjs`);
  const online = [];
  const offline = [];
  for (let round = 0; round < RUNS; round += 1) {
    const server = await startStaticServer(webDir);
    const page = await engine.launch(SCREENS.desktop);
    try {
      await page.goto(server.url);
      online.push(await page.evaluate(firstCalculation));
      await page.waitFor(() => navigator.serviceWorker.controller !== null, null, 'the service worker');
      await server.close();
      await page.goto(server.url);
      offline.push(await page.evaluate(firstCalculation));
    } finally {
      await page.close();
      await server.close();
    }
  }
  const span = (xs) => `${ms(median(xs))} ms (${ms(Math.min(...xs))}–${ms(Math.max(...xs))}, ${RUNS} runs)`;
  rows.push([`${name}: first visit, fresh profile: navigation to the first calculation shown`, span(online), '≤ 1500 ms', verdict(median(online) <= 1500)]);
  rows.push([`${name}: repeat visit with the server stopped: navigation to the first calculation shown`, span(offline), '≤ 500 ms', verdict(median(offline) <= 500)]);
}

const load = (await readFile('/proc/loadavg', 'utf8')).split(' ').slice(0, 3).join(' ');
console.log(`
## The web edition in three engines

Written by \`bench/web_engines.mjs\` (run by \`scripts/bench\`, under xvfb-run for WebKit's window): the site of \`build/web\` from a plain static server on loopback, each run a fresh profile, normal scheduling, medians of ${RUNS} runs; the machine's load average was ${load} at the end. Engines: ${ENGINES.map((e) => VERSIONS[e]()).join(', ')}. Chromium through Playwright, Firefox ESR through Puppeteer over WebDriver BiDi, WebKitGTK's MiniBrowser through WebKitWebDriver and Selenium.

| what | measured | budget | verdict |
|---|---|---|---|
${rows.map((r) => `| ${r.join(' | ')} |`).join('\n')}`);
