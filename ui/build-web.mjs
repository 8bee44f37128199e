// Assembles the web edition into one folder of static files: the built interface, the core compiled to
// WebAssembly with its worker, the shipped data files gzip-compressed, the icons, the manifest and the
// service worker that keeps the site for offline use, with every file's hash, keyed by the build's name.
// Beside each file that compresses, Brotli and gzip copies for a server that sends them (`velmora serve
// --static`). Every URL in it is relative, so the folder works at a site's root or under any path.
//   node build-web.mjs --dist DIR --core DIR --data DIR --icons DIR --facts FILE --out DIR

import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { LANGUAGES, DEFAULT_LANGUAGE } from './src/language.js';
import { frontDecode, frontEncode } from './web/front-coding.js';
import { siteFile, FRONT_CODED } from './web/site-files.js';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: Object.fromEntries(['dist', 'core', 'data', 'icons', 'facts', 'out'].map((k) => [k, { type: 'string' }])),
});
for (const key of ['dist', 'core', 'data', 'icons', 'facts', 'out']) {
  if (!options[key]) throw new Error(`--${key} is required`);
}
const out = resolve(options.out);
const facts = JSON.parse(await readFile(options.facts, 'utf8'));
const WORKER = 'velmora-worker.js';
const CORE_FILES = ['velmora-core.js', 'velmora-core.wasm'];
const DATA_FILES = ['words.txt', 'common-words.txt', 'synonyms.json', 'antonyms.json'];
// What installing the site asks for (192, 256 and 512 pixels, and the maskable one) and no more: every
// first visit downloads each.
const ICONS = [
  ['velmora-192.png', '192x192', 'image/png', 'any'],
  ['velmora-256.png', '256x256', 'image/png', 'any'],
  ['velmora-512.png', '512x512', 'image/png', 'any'],
  ['velmora-maskable-512.png', '512x512', 'image/png', 'maskable'],
  ['velmora.svg', 'any', 'image/svg+xml', 'any'],
];

async function filesUnder(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await filesUnder(path)));
    else found.push(path);
  }
  return found;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The build is named by everything it is made from, before any of it is written: so its name can be
// written into its files (the page's link to its worker, which checks that every file it loads is this
// build's), and two builds share a name only when they are made alike.
async function buildName() {
  const inputs = [
    ...(await filesUnder(resolve(options.dist))),
    ...CORE_FILES.map((name) => join(options.core, name)),
    ...DATA_FILES.map((name) => join(options.data, name)),
    ...(await filesUnder(resolve(options.icons))),
    ...(await filesUnder(join(here, 'web'))),
    // The manifests' words in each language.
    ...(await filesUnder(join(here, 'locales'))),
    join(here, 'src', 'language.js'),
    fileURLToPath(import.meta.url),
    options.facts,
  ];
  const hashes = [];
  for (const file of inputs) hashes.push([relative(here, file), sha256(await readFile(file).catch(() => ''))]);
  const tools = [process.versions.node, process.versions.zlib, (await import('esbuild')).version];
  return sha256(JSON.stringify([hashes, tools])).slice(0, 16);
}
const buildId = await buildName();

await rm(out, { recursive: true, force: true });
await mkdir(join(out, 'data'), { recursive: true });
await mkdir(join(out, 'icons'), { recursive: true });

// The interface as the window embeds it, served from a root there; here its root-absolute URLs become
// relative to the file that holds them, and the page gains the web edition's lines.
async function relativise(file, pattern) {
  const up = relative(dirname(join(out, file)), out);
  const text = await readFile(join(out, file), 'utf8');
  await writeFile(join(out, file), text.replace(pattern, (_, before) => `${before}${up && `${up}/`}`));
}
for (const file of await filesUnder(resolve(options.dist))) {
  const target = join(out, relative(resolve(options.dist), file));
  await mkdir(dirname(target), { recursive: true });
  await copyFile(file, target);
}
const page = join(out, facts.assets.page);
const html = await readFile(page, 'utf8');
const head = [
  `<meta name="velmora-core" content="${WORKER}?build=${buildId}">`,
  '<link rel="manifest" href="manifest.webmanifest">',
  '<meta name="theme-color" content="#7c3aed">',
  '<link rel="apple-touch-icon" href="icons/velmora-256.png">',
  '<script src="register.js" defer></script>',
].map((line) => `    ${line}\n`).join('');
if (!html.includes('</head>')) throw new Error(`${page} has no </head>`);
await writeFile(page, html.replace('<link rel="icon" href="data:,">', '<link rel="icon" href="icons/velmora-32.png">')
  .replace('  </head>', `${head}  </head>`));
await relativise(facts.assets.page, /(\s(?:src|href)=")\/(?!\/)/g);
await relativise(facts.assets.styles, /(url\(["']?)\/(?!\/)/g);
// The page's script and style sheet carry their hashes (integrity), so a page never runs with another
// build's: a server in the middle of a deploy leaves it unstarted rather than mixed.
{
  const integrity = async (file) => `sha384-${createHash('sha384').update(await readFile(join(out, file))).digest('base64')}`;
  let text = await readFile(page, 'utf8');
  for (const file of [facts.assets.script, facts.assets.styles]) {
    const attribute = new RegExp(`((?:src|href)="${file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}")`);
    if (!attribute.test(text)) throw new Error(`${page} does not load ${file}`);
    text = text.replace(attribute, `$1 integrity="${await integrity(file)}"`);
  }
  await writeFile(page, text);
}

for (const name of CORE_FILES) await copyFile(join(options.core, name), join(out, name));
// What the worker loads with the hash it checks: the core's files as they are, the data files once gunzipped
// (a server may send them decoded).
// The core's size, against which the worker tells the page how far its first download has come.
const coreBytes = (await Promise.all(CORE_FILES.map((name) => stat(join(out, name))))).reduce((sum, { size }) => sum + size, 0);
const loads = Object.fromEntries(await Promise.all(CORE_FILES.map(async (name) => [name, sha256(await readFile(join(out, name)))])));
for (const name of DATA_FILES) {
  const source = join(options.data, name);
  const bytes = await readFile(source).catch(() => null);
  if (bytes === null) {
    console.warn(`build-web: ${source} is missing; the web edition ships without it`);
    continue;
  }
  // The word lists front-coded first, which the worker undoes; checked here, so a list that would come back
  // different never ships.
  let shipped = bytes;
  if (FRONT_CODED.includes(name)) {
    shipped = frontEncode(bytes);
    if (Buffer.compare(Buffer.from(frontDecode(shipped)), bytes) !== 0) throw new Error(`${name} does not survive its front coding`);
  }
  await writeFile(join(out, siteFile(name)), gzipSync(shipped, { level: constants.Z_BEST_COMPRESSION }));
  loads[siteFile(name)] = sha256(shipped);
}
const pngs = ['velmora-32.png', ...ICONS.map(([icon]) => icon).filter((icon) => icon.endsWith('.png'))];
for (const name of ['velmora-32.png', ...ICONS.map(([icon]) => icon)]) await copyFile(join(options.icons, name), join(out, 'icons', name));
// Recompressed losslessly: the same pixels in a fifth fewer bytes.
try {
  execFileSync('optipng', ['-quiet', '-o2', '-strip', 'all', ...pngs.map((name) => join(out, 'icons', name))]);
} catch (err) {
  if (err.code !== 'ENOENT') throw err;
  console.warn('build-web: optipng is missing (scripts/setup installs it); the icons ship as committed');
}

const common = { bundle: true, minify: true, legalComments: 'none', logLevel: 'warning', format: 'iife', target: ['es2020'] };
await build({
  ...common,
  entryPoints: [join(here, 'web', 'core-worker.js')],
  outfile: join(out, WORKER),
  define: {
    __VELMORA_BUILD__: JSON.stringify(buildId),
    __VELMORA_LOADS__: JSON.stringify(loads),
    __VELMORA_CORE_BYTES__: JSON.stringify(coreBytes),
  },
});
await build({ ...common, entryPoints: [join(here, 'web', 'register.js')], outfile: join(out, 'register.js') });

// One manifest per language, named and described from its catalogue; the page links the one of the
// language it shows (manifest.webmanifest for the default).
for (const { code, dir } of LANGUAGES) {
  const words = JSON.parse(await readFile(join(here, 'locales', `${code}.json`), 'utf8'));
  const file = code === DEFAULT_LANGUAGE ? 'manifest.webmanifest' : `manifest-${code}.webmanifest`;
  await writeFile(join(out, file), manifest(code, dir, words));
}
function manifest(code, dir, words) {
  const fields = {
    name: words['app.name'],
    short_name: words['app.name'],
    description: words['app.description'],
    lang: code,
    dir,
    start_url: './',
    scope: './',
    id: './',
    display: 'standalone',
    background_color: '#f7f5f0',
    theme_color: '#7c3aed',
    icons: ICONS.map(([icon, sizes, type, purpose]) => ({ src: `icons/${icon}`, sizes, type, purpose })),
  };
  return `${JSON.stringify(fields, null, 2)}\n`;
}

// Everything but the service worker itself, in a fixed order, each with the SHA-256 of its content; named
// relative to the site's folder, which is the service worker's scope.
const cached = (await filesUnder(out)).map((file) => relative(out, file)).sort();
const hashes = {};
for (const file of cached) hashes[file] = sha256(await readFile(join(out, file)));
await build({
  ...common,
  entryPoints: [join(here, 'web', 'service-worker.js')],
  outfile: join(out, 'service-worker.js'),
  define: {
    __VELMORA_BUILD__: JSON.stringify(buildId),
    __VELMORA_FILES__: JSON.stringify(hashes),
    // Fetched by the page and its worker under the build's name (the worker's query string), which the
    // install asks for too, so a first visit downloads nothing twice.
    __VELMORA_NAMED__: JSON.stringify([WORKER, ...Object.keys(loads)]),
  },
});

// Copies only where they save something: the data files and images are compressed already.
const COMPRESSIBLE = /\.(html|js|css|wasm|json|webmanifest|svg|ttf)$/;
let compressed = 0;
for (const file of [...cached, 'service-worker.js']) {
  const bytes = await readFile(join(out, file));
  if (!COMPRESSIBLE.test(file)) {
    compressed += bytes.length;
    continue;
  }
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  await writeFile(join(out, `${file}.br`), br);
  await writeFile(join(out, `${file}.gz`), gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }));
  compressed += br.length;
}
const total = (await Promise.all(cached.map(async (f) => (await stat(join(out, f))).size))).reduce((a, b) => a + b, 0);
console.log(`web edition ${buildId}: ${cached.length} files, ${(total / 1048576).toFixed(1)} MB `
  + `(${(compressed / 1048576).toFixed(1)} MB with Brotli) in ${out}`);
