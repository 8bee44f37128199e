// A stand-in for `velmora serve` used while developing and testing the interface alone:
// serves the built interface ($VELMORA_UI_DIST, set by CTest; else ui/dist) and answers /invoke/* from a table of small handlers that tests can replace.
// The commands and their keys come from the build's command table ($VELMORA_CONTRACT, else build/contract.json).

import { createServer } from 'node:http';
import { readFile, mkdir, writeFile, access } from 'node:fs/promises';
import { join, dirname, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { randomBytes } from 'node:crypto';

const DIST = process.env.VELMORA_UI_DIST || join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'ui', 'dist');
export const APP_ID = 'ir.velmora.jafr';
const CONTRACT = JSON.parse(await readFile(process.env.VELMORA_CONTRACT
  || join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'contract.json'), 'utf8'));
// The page must never show this: for not_loaded it says its own sentence.
export const NOT_LOADED_TEXT = 'fake backend: no word list';

const FAILURE = Symbol('failure');
// What a handler throws to reject with a code; anything else it throws becomes `internal`.
export function fail(code, error) {
  return { [FAILURE]: true, code, error };
}
// The interface files, as build-facts.json names them.
const FACTS = JSON.parse(await readFile(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build-facts.json'), 'utf8'));
const ASSETS = Object.values(FACTS.assets).map((file) => `/${file}`);
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8' };

const KABIR = new Map(Object.entries({
  'ا': 1, 'آ': 1, 'ب': 2, 'پ': 2, 'ج': 3, 'چ': 3, 'د': 4, 'ه': 5, 'و': 6, 'ز': 7, 'ژ': 7, 'ح': 8, 'ط': 9,
  'ی': 10, 'ک': 20, 'گ': 20, 'ل': 30, 'م': 40, 'ن': 50, 'س': 60, 'ع': 70, 'ف': 80, 'ص': 90, 'ق': 100,
  'ر': 200, 'ش': 300, 'ت': 400, 'ث': 500, 'خ': 600, 'ذ': 700, 'ض': 800, 'ظ': 900, 'غ': 1000,
}));
export function kabir(word) {
  let sum = 0;
  for (const ch of word) sum += KABIR.get(ch) ?? 0;
  return sum;
}

function defaultHandlers(ctx) {
  const needDict = () => {
    if (!ctx.words) throw fail('not_loaded', NOT_LOADED_TEXT);
    return ctx.words;
  };
  const exportsDir = join(ctx.dataDir, 'exports');
  return {
    async load_dictionary_v2() {
      const text = await readFile(join(ctx.dataDir, 'words.txt'), 'utf8').catch(() => {
        throw fail('io', `words.txt پیدا نشد در:\n${ctx.dataDir}\n\nگزارش کپی:\n`);
      });
      ctx.words = [...new Set(text.split('\n').map((w) => w.trim()).filter((w) => [...w].length >= 2))];
      return `آماده (${ctx.words.length} واژه)`;
    },
    dictionary_status() {
      return ctx.words ? { loaded: true, words: ctx.words.length } : { loaded: false };
    },
    search_abjad({ target, maxLen, exclude }) {
      const banned = new Set([...exclude].filter((c) => c.trim()));
      return needDict()
        .filter((w) => kabir(w) === target && [...w].length <= maxLen && ![...w].some((c) => banned.has(c)))
        .sort();
    },
    ham_abjad({ word }) {
      const v = kabir(word.trim());
      return needDict().filter((w) => kabir(w) === v).sort();
    },
    calc_abjad({ input }) {
      return `━━━ محاسبه ابجد ━━━\nورودی: ${input.trim()}\nکبیر: ${kabir(input.trim())}\n`;
    },
    calc_jafr({ input }) { return `جفر جامع: ${input.trim()}\n`; },
    tahlil_riyazi({ input }) { return `تحلیل ریاضی: ${input.trim()} = ${kabir(input.trim())}\n`; },
    dict_lookup({ word }) { needDict(); return `واژه: ${word.trim()}\n`; },
    rabete_do_kalame({ input }) { return `روابط: ${input.trim()}\n`; },
    rabete_ba_dictionary({ word }) { needDict(); return `روابط با دیکشنری: ${word.trim()}\n`; },
    kashf_dispatcher({ action, input }) { needDict(); return `کاوش ${action}: ${input}\n`; },
    porsesh_auto_cmd({ input }) { needDict(); return `پاسخ: ${input.trim()}\n`; },
    qafiye_cmd({ input, rhymeLen }) { needDict(); return `قافیه ${rhymeLen}: ${input.trim()}\n`; },
    chart_data({ action }) {
      const words = needDict();
      if (action === 'letters') {
        const counts = new Map();
        for (const w of words) for (const c of w) counts.set(c, (counts.get(c) ?? 0) + 1);
        return [...counts].sort((a, b) => b[1] - a[1]).slice(0, 40);
      }
      if (action === 'abjad') {
        const buckets = new Map();
        for (const w of words) { const b = kabir(w) - (kabir(w) % 10); buckets.set(b, (buckets.get(b) ?? 0) + 1); }
        return [...buckets].sort((a, b) => a[0] - b[0]);
      }
      if (action === 'tabaye') return [['آتشی', 5], ['بادی', 4], ['آبی', 3], ['خاکی', 6]];
      if (action === 'length') {
        const lens = new Map();
        for (const w of words) { const n = [...w].length; lens.set(n, (lens.get(n) ?? 0) + 1); }
        return [...lens].sort((a, b) => a[0] - b[0]);
      }
      throw fail('bad_argument', `action ناشناخته: ${action}`);
    },
    async save_text({ filename, content }) {
      await mkdir(exportsDir, { recursive: true });
      const stem = (filename.trim() || 'output').replace(/[^\p{L}\p{N} _-]/gu, '');
      let path = join(exportsDir, `${stem}.txt`);
      for (let i = 1; await access(path).then(() => true, () => false); i += 1) path = join(exportsDir, `${stem}_${i}.txt`);
      await writeFile(path, content);
      return path;
    },
    async exports_dir() {
      await mkdir(exportsDir, { recursive: true });
      return exportsDir;
    },
    async dl_status() {
      const exists = await access(join(ctx.dataDir, 'words.txt')).then(() => true, () => false);
      return [
        { key: 'words', title: 'واژه\u200cنامه پایه فارسی', exists, required: true, size_human: '1 KB', approx_human: '4 MB', data_dir: ctx.dataDir },
        { key: 'synonyms', title: 'مترادف\u200cها', exists: false, required: false, size_human: '', approx_human: '2 MB', data_dir: ctx.dataDir },
      ];
    },
    dl_fetch({ key }) { return `✅ «${key}» دانلود شد (1 KB)`; },
    dl_ensure_required() { return '✅ «واژه\u200cنامه پایه فارسی» از قبل موجود است (1 KB)\n'; },
  };
}

// Keys each command must receive, in the order the real bridge checks them.
const REQUIRED_KEYS = Object.fromEntries(Object.entries(CONTRACT.commands)
  .map(([cmd, row]) => [cmd, row.args.filter((a) => a.kind !== 'optional_u32').map((a) => a.key)]));

export async function startFakeBackend({ xdgDataHome }) {
  const token = randomBytes(12).toString('hex');
  const ctx = { dataDir: join(xdgDataHome, APP_ID), words: null };
  const handlers = defaultHandlers(ctx);
  const calls = [];

  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const send = (status, type, body) => {
      res.writeHead(status, { 'Content-Type': type });
      res.end(body);
    };
    if (req.method === 'POST' && url.pathname.startsWith('/invoke/')) {
      if (req.headers['x-velmora-token'] !== token) return send(403, 'text/plain', 'forbidden');
      const cmd = decodeURIComponent(url.pathname.slice('/invoke/'.length));
      let body = '';
      for await (const chunk of req) body += chunk;
      const args = body ? JSON.parse(body) : {};
      calls.push({ cmd, args });
      const answer = (value) => send(200, 'application/json', JSON.stringify(value));
      if (!(cmd in REQUIRED_KEYS) || !handlers[cmd]) return answer({ ok: false, code: 'not_found', error: `Command ${cmd} not found` });
      const missing = REQUIRED_KEYS[cmd].find((k) => !(k in args));
      if (missing) return answer({ ok: false, code: 'bad_argument', error: `command ${cmd} missing required key ${missing}` });
      try {
        return answer({ ok: true, value: await handlers[cmd](args, ctx) });
      } catch (err) {
        if (err?.[FAILURE]) return answer({ ok: false, code: err.code, error: err.error });
        return answer({ ok: false, code: 'internal', error: err instanceof Error ? err.message : String(err) });
      }
    }
    const path = url.pathname === '/' ? '/index.html' : url.pathname;
    if (req.method !== 'GET' || !ASSETS.includes(path)) return send(404, 'text/plain', `asset not found: ${path}`);
    const bytes = await readFile(join(DIST, path));
    return send(200, TYPES[extname(path)] ?? 'application/octet-stream', bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/#token=${token}`,
    dataDir: ctx.dataDir,
    calls,
    // Replace one command's answer; a thrown fail(code, text) becomes the rejection.
    handle(cmd, fn) { handlers[cmd] = fn; },
    callsOf(cmd) { return calls.filter((c) => c.cmd === cmd); },
    close() { return new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }); },
  };
}

// Run by hand to click through the interface: node tests/e2e/fake-backend.mjs
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { mkdtemp, cp } = await import('node:fs/promises');
  const { tmpdir } = await import('node:os');
  const xdg = await mkdtemp(join(tmpdir(), 'velmora-fake-'));
  await mkdir(join(xdg, APP_ID), { recursive: true });
  await cp(join(dirname(fileURLToPath(import.meta.url)), 'fixtures', 'words.txt'), join(xdg, APP_ID, 'words.txt'));
  const backend = await startFakeBackend({ xdgDataHome: xdg });
  console.log(backend.url);
}
