// A plain static file server on loopback for the web edition's site, as any web host would serve it
// (content types by extension, no compression), which the tests and benchmarks can stop to cut the network.
// With a prefix the site lives under that path, as a code host's project pages serve it; every request it
// could not answer is kept in `missed`. serveInstead(path, bytes, times) answers a path with other bytes, as a
// server in the middle of a deploy would; serveSlowly(path, bytesPerSecond) sends a path's body a piece at a
// time at that rate, as a slow connection brings it.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.gz': 'application/gzip',
};

export async function startStaticServer(root, { port = 0, prefix = '/' } = {}) {
  const served = [];
  const missed = [];
  const instead = new Map();
  const slowly = new Map();
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const inside = path.startsWith(prefix) ? path.slice(prefix.length) : null;
    try {
      if (inside === null) throw new Error('outside the site');
      const file = join(root, inside === '' ? 'index.html' : inside);
      const other = instead.get(path);
      if (other && other.times-- <= 1) instead.delete(path);
      const body = other?.bytes ?? await readFile(file);
      served.push({ path, bytes: body.length });
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
      const rate = slowly.get(path);
      if (rate === undefined) {
        response.end(body);
        return;
      }
      // Ten pieces a second.
      const piece = Math.max(1, Math.round(rate / 10));
      for (let at = 0; at < body.length && !response.destroyed; at += piece) {
        response.write(body.subarray(at, at + piece));
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      response.end();
    } catch {
      missed.push(path);
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    port: server.address().port,
    served,
    missed,
    serveInstead: (path, bytes, times = Infinity) => instead.set(`${prefix}${path}`, { bytes, times }),
    serveSlowly: (path, bytesPerSecond) => slowly.set(`${prefix}${path}`, bytesPerSecond),
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
