// Round trip of the page's calls from headless Chromium to `velmora serve`: the fetches after the first
// reuse one kept-alive connection, which is where a server without TCP_NODELAY lost about 40 ms a call.
// Usage (from ui/, so playwright-core resolves): node ../bench/serve_chromium.mjs PATH-TO-velmora
import { serveAndBrowser } from './serve_browser.mjs';

const CALLS = 500;
const { address, context, close } = await serveAndBrowser(process.argv[2]);
try {
  const page = await context.newPage();
  await page.goto(address);
  const token = new URL(address).hash.slice('#token='.length);
  const times = await page.evaluate(async ({ token, calls }) => {
    const call = () => fetch('/invoke/calc_jafr', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Velmora-Token': token },
      body: JSON.stringify({ input: 'محمد' }),
    }).then((r) => r.json());
    const first = await call();
    if (first.ok !== true) throw new Error(`answer wrong: ${JSON.stringify(first)}`);
    const out = [];
    for (let i = 0; i < calls; i += 1) {
      const start = performance.now();
      await call();
      out.push(performance.now() - start);
    }
    return out;
  }, { token, calls: CALLS });
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(times.length * q))];
  console.log(`| ${CALLS} calls from headless Chromium's fetch, after a first one, on its kept-alive connection `
    + `| median ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms | about 1 ms |`);
} finally {
  await close();
}
