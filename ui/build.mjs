// Builds the interface into dist/: one script, one style sheet, the page and the font, under the names
// build-facts.json gives (the executable embeds them by those paths).
//   node build.mjs [--facts FILE] [--out DIR]
// CMake runs it with its own copy of the facts, which carries the build's site name; run by hand it
// reads ../build-facts.json and writes dist/.

import { build } from 'esbuild';
import { copyFile, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: { facts: { type: 'string' }, contract: { type: 'string' }, out: { type: 'string' } },
});
const facts = JSON.parse(await readFile(resolve(options.facts ?? join(here, '..', 'build-facts.json')), 'utf8'));
const dist = resolve(options.out ?? join(here, 'dist'));
const fontDir = join(here, 'node_modules', 'vazirmatn');
const { page: PAGE, script: SCRIPT, styles: STYLES, font: FONT } = facts.assets;

// package.json must carry a version for npm; it has to be the program's.
const pkg = JSON.parse(await readFile(join(here, 'package.json'), 'utf8'));
if (pkg.version !== facts.version) {
  throw new Error(`ui/package.json version ${pkg.version} differs from build-facts.json ${facts.version}`);
}

await rm(dist, { recursive: true, force: true });
await mkdir(dirname(join(dist, SCRIPT)), { recursive: true });
await mkdir(dirname(join(dist, STYLES)), { recursive: true });

const common = { bundle: true, minify: true, legalComments: 'none', logLevel: 'warning' };

await build({
  ...common,
  entryPoints: [join(here, 'src', 'main.js')],
  outfile: join(dist, SCRIPT),
  format: 'iife',
  target: ['es2020'],
  charset: 'utf8',
  define: {
    __VELMORA_SITE_NAME__: JSON.stringify(facts.siteName),
    __VELMORA_SITE_URL__: JSON.stringify(facts.siteUrl),
  },
});

await build({
  ...common,
  entryPoints: [join(here, 'src', 'styles.css')],
  outfile: join(dist, STYLES),
  charset: 'utf8',
  // Served from the site root beside index.html, not bundled.
  external: [`/${FONT}`],
});
// styles.css names the font in its @font-face; it has to be the font the facts name.
if (!(await readFile(join(dist, STYLES), 'utf8')).includes(`/${FONT}`)) {
  throw new Error(`src/styles.css does not load /${FONT} (build-facts.json assets.font)`);
}

// The page names the script and the style sheet through placeholders.
const html = (await readFile(join(here, 'index.html'), 'utf8'))
  .replaceAll('{{script}}', `/${SCRIPT}`)
  .replaceAll('{{styles}}', `/${STYLES}`);
await writeFile(join(dist, PAGE), html);
await copyFile(join(fontDir, 'fonts', 'ttf', 'Vazirmatn-Regular.ttf'), join(dist, FONT));
