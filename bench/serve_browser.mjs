// A `velmora serve` on a scratch data folder and the browser tests' Chromium, for the benchmarks that
// drive the page through the server; `close` stops both and removes the folder.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../tests/e2e/helpers.mjs';

// `webDir`, when given, is served instead of the program's own page: the web edition.
export async function serveAndBrowser(velmora, webDir = null) {
  const data = await mkdtemp(join(tmpdir(), 'velmora-bench-'));
  const server = spawn(velmora, ['serve', '--port', '0', ...(webDir ? ['--static', webDir] : [])], {
    env: { ...process.env, XDG_DATA_HOME: data },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = (await new Promise((resolve) => createInterface({ input: server.stdout }).once('line', resolve))).trim();
  const browser = await launchBrowser();
  return {
    address,
    context: browser.context,
    async close() {
      await browser.close();
      server.kill('SIGTERM');
      await rm(data, { recursive: true, force: true });
    },
  };
}
