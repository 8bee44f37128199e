// Builds the interface into dist/: one script, one style sheet, the page and the font, under the names
// build-facts.json gives (the executable embeds them by those paths).
//   node build.mjs [--facts FILE] [--contract FILE] [--out DIR]
// CMake runs it with its own copy of the facts, which carries the build's site name, and with the command
// table the program's build wrote out; run by hand it reads ../build-facts.json and
// ../build/contract.json and writes dist/. The page imports the table as the module 'velmora:contract'.

import { build } from 'esbuild';
import { copyFile, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { ARGUMENT_KINDS } from './src/contract.js';
import { DEFAULT_LANGUAGE } from './src/language.js';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: { facts: { type: 'string' }, contract: { type: 'string' }, out: { type: 'string' } },
});
const facts = JSON.parse(await readFile(resolve(options.facts ?? join(here, '..', 'build-facts.json')), 'utf8'));
const contractFile = resolve(options.contract ?? join(here, '..', 'build', 'contract.json'));
const contract = checkedContract(JSON.parse(await readFile(contractFile, 'utf8').catch(() => {
  throw new Error(`${contractFile} is missing: build the program first (scripts/build), or pass --contract FILE`);
})));
const dist = resolve(options.out ?? join(here, 'dist'));
const fontDir = join(here, 'node_modules', 'vazirmatn');
const { page: PAGE, script: SCRIPT, styles: STYLES, font: FONT } = facts.assets;
const localesDir = join(here, 'locales');

// package.json must carry a version for npm; it has to be the program's.
const pkg = JSON.parse(await readFile(join(here, 'package.json'), 'utf8'));
if (pkg.version !== facts.version) {
  throw new Error(`ui/package.json version ${pkg.version} differs from build-facts.json ${facts.version}`);
}

await rm(dist, { recursive: true, force: true });
await mkdir(dirname(join(dist, SCRIPT)), { recursive: true });
await mkdir(dirname(join(dist, STYLES)), { recursive: true });

const common = { bundle: true, minify: true, legalComments: 'none', logLevel: 'warning' };

// The page checks its calls against this table, so a table it cannot read must stop the build.
function checkedContract(table) {
  const fail = (what) => { throw new Error(`${contractFile}: ${what}`); };
  if (!table || typeof table.commands !== 'object' || !Array.isArray(table.errorCodes)) fail('needs "commands" and "errorCodes"');
  if (!Array.isArray(table.calendars) || !table.calendars.every((c) => [c.key, c.name, c.shortName].every((t) => typeof t === 'string'))) {
    fail('needs "calendars", each with its key, name and shortName');
  }
  if (!Array.isArray(table.presets) || !table.presets.every((p) => [p.key, p.title, p.stamp, p.about].every((t) => typeof t === 'string'))) {
    fail('needs "presets", each with its key, title, stamp and about');
  }
  if (!Array.isArray(table.ruleOptions) || !table.ruleOptions.every((o) => typeof o.key === 'string' && typeof o.decides === 'string'
    && Array.isArray(o.choices) && o.choices.length === 2 && o.choices.every((c) => typeof c.key === 'string' && typeof c.label === 'string'))) {
    fail('needs "ruleOptions", each with its key, what it decides and two choices');
  }
  for (const [name, row] of Object.entries(table.commands)) {
    if (!Array.isArray(row.args)) fail(`${name} has no "args" list`);
    for (const arg of row.args) {
      if (typeof arg.key !== 'string' || !ARGUMENT_KINDS.includes(arg.kind)) fail(`${name}: argument ${JSON.stringify(arg)}`);
      if (arg.kind === 'choice' && !Array.isArray(arg.choices)) fail(`${name}: ${arg.key} is a choice without choices`);
    }
  }
  return table;
}

// Only what the page uses goes in: command names with their arguments, the error codes, the calendars, and
// the preset rule sets and rule options.
const contractModule = {
  name: 'velmora-contract',
  setup(b) {
    b.onResolve({ filter: /^velmora:contract$/ }, () => ({ path: contractFile, namespace: 'velmora-contract' }));
    b.onLoad({ filter: /.*/, namespace: 'velmora-contract' }, () => ({
      loader: 'json',
      contents: JSON.stringify({
        commands: Object.fromEntries(Object.entries(contract.commands).map(([name, row]) => [name, { args: row.args }])),
        errorCodes: contract.errorCodes,
        calendars: contract.calendars,
        presets: contract.presets,
        ruleOptions: contract.ruleOptions,
      }),
    }));
  },
};

await build({
  ...common,
  entryPoints: [join(here, 'src', 'main.js')],
  outfile: join(dist, SCRIPT),
  format: 'iife',
  target: ['es2020'],
  plugins: [contractModule],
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

// The default language's catalogue is in the script; every other one is a file the page fetches when it is
// chosen, embedded under the name the facts give, so the facts must list exactly the catalogues there are.
const catalogues = (await readdir(localesDir)).filter((f) => f.endsWith('.json') && f !== `${DEFAULT_LANGUAGE}.json`)
  .map((f) => `locales/${f}`);
if ([...catalogues].sort().join() !== [...(facts.catalogues ?? [])].sort().join()) {
  throw new Error(`build-facts.json catalogues ${JSON.stringify(facts.catalogues)} differ from ui/locales: ${JSON.stringify(catalogues)}`);
}
await mkdir(join(dist, 'locales'), { recursive: true });
for (const file of catalogues) {
  const entries = JSON.parse(await readFile(join(here, file), 'utf8'));
  await writeFile(join(dist, file), JSON.stringify(entries));
}
