// Fails when the interface's modules import each other in a circle: such a knot loads in an order nobody
// chose, and every module in it can only be understood with all the others.
//   node check-imports.mjs [DIR]    (default: src/ beside this script)
// Only static relative imports count (`import … from './x.js'`, `export … from './x.js'`, `import './x.js'`).

import { readdir, readFile } from 'node:fs/promises';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const IMPORT = /^\s*(?:import|export)\b[^'"`;]*?(?:\bfrom\s*)?['"](\.{1,2}\/[^'"]+)['"]/gm;

async function modulesUnder(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await modulesUnder(path)));
    else if (/\.m?js$/.test(entry.name)) found.push(path);
  }
  return found;
}

// Comments are blanked first so an import written in a comment does not count.
function importsOf(path, text) {
  const code = text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s*\/\/.*$/gm, '');
  return [...code.matchAll(IMPORT)].map((m) => resolve(dirname(path), m[1]));
}

// Tarjan's strongly connected components.
function components(graph) {
  let next = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const found = [];
  const visit = (v) => {
    index.set(v, next);
    low.set(v, next);
    next += 1;
    stack.push(v);
    onStack.add(v);
    for (const w of graph.get(v) ?? []) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) {
        low.set(v, Math.min(low.get(v), index.get(w)));
      }
    }
    if (low.get(v) === index.get(v)) {
      const part = [];
      let w;
      do {
        w = stack.pop();
        onStack.delete(w);
        part.push(w);
      } while (w !== v);
      found.push(part);
    }
  };
  for (const v of graph.keys()) if (!index.has(v)) visit(v);
  return found;
}

// One concrete circle inside a component, for the message: follow edges that stay inside until a module repeats.
function oneCircle(graph, part) {
  const inside = new Set(part);
  const path = [part[0]];
  const seen = new Map([[part[0], 0]]);
  for (;;) {
    const last = path[path.length - 1];
    const step = (graph.get(last) ?? []).find((w) => inside.has(w));
    if (seen.has(step)) return [...path.slice(seen.get(step)), step];
    seen.set(step, path.length);
    path.push(step);
  }
}

export async function importCycles(dir) {
  const graph = new Map();
  for (const path of await modulesUnder(dir)) graph.set(path, importsOf(path, await readFile(path, 'utf8')));
  return components(graph)
    // A file outside the folder (a catalogue's JSON) is a leaf: it has no imports of its own to follow.
    .filter((part) => part.length > 1 || (graph.get(part[0]) ?? []).includes(part[0]))
    .sort((a, b) => b.length - a.length)
    .map((part) => ({ modules: part.map((p) => relative(dir, p)).sort(), circle: oneCircle(graph, part).map((p) => relative(dir, p)) }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = resolve(process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), 'src'));
  const cycles = await importCycles(dir);
  if (cycles.length === 0) {
    console.log(`${relative(process.cwd(), dir) || '.'}: no import cycles`);
  } else {
    for (const { modules, circle } of cycles) {
      console.error(`import cycle of ${modules.length} modules: ${modules.join(', ')}`);
      console.error(`  for example ${circle.join(' → ')}`);
    }
    process.exitCode = 1;
  }
}
