// Builds the interface into dist/: one script, one style sheet, the page and the font, under fixed names.

import { build } from 'esbuild';
import { copyFile, mkdir, rm } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const dist = join(here, 'dist');
const fontDir = join(here, 'node_modules', 'vazirmatn');

// The page refers to these exact names, and the executable embeds them by path.
const SCRIPT = 'index-BCTMnw-B.js';
const STYLES = 'index-B-sct0-i.css';

await rm(dist, { recursive: true, force: true });
await mkdir(join(dist, 'assets'), { recursive: true });

const common = { bundle: true, minify: true, legalComments: 'none', logLevel: 'warning' };

await build({
  ...common,
  entryPoints: [join(here, 'src', 'main.js')],
  outfile: join(dist, 'assets', SCRIPT),
  format: 'iife',
  target: ['es2020'],
  charset: 'utf8',
  define: {
    __VELMORA_SITE_NAME__: JSON.stringify(process.env.VELMORA_SITE_NAME || 'Velmora'),
    __VELMORA_SITE_URL__: JSON.stringify(process.env.VELMORA_SITE_URL || 'https://velmora.ir'),
  },
});

await build({
  ...common,
  entryPoints: [join(here, 'src', 'styles.css')],
  outfile: join(dist, 'assets', STYLES),
  charset: 'utf8',
  // Served from the site root beside index.html, not bundled.
  external: ['/Vazirmatn-Regular.ttf'],
});

await copyFile(join(here, 'index.html'), join(dist, 'index.html'));
await copyFile(join(fontDir, 'fonts', 'ttf', 'Vazirmatn-Regular.ttf'), join(dist, 'Vazirmatn-Regular.ttf'));
