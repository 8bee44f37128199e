// A result box's text put into the page part by part: the parts up to EAGER_CHARS at once, the others as
// sized blanks filled when they come near the screen, so a report of millions of characters is never laid
// out whole. The full text stays in the outputs' registry: copy and save never read the page.

import { outputTexts } from './state.js';
import { partsOf, titleId } from './report-parts.js';
import { delegate } from './events.js';

// About two screens: WebKit lays a long line of Persian text out at some 15 µs a character, so each 10,000
// characters shown at once hold the window's first paint back some 150 ms; the rest fills as it nears the screen.
const EAGER_CHARS = 8000;
// The first sections show at once, even after a long text's input echoed at length before them.
const EAGER_TITLES = 3;
// Parts this far below or above the screen are filled before they show.
const NEAR = '1500px 0px';
// A blank's height is guessed from its lines and the box's width, at an average letter's width.
const LETTER_EM = 0.5;

// Box -> {id, text, parts, observer} of the text it shows.
const mounted = new WeakMap();

function titleLine(state, index) {
  const { start, title } = state.parts[index];
  const el = document.createElement('span');
  el.className = `report-title report-title-${title.level}`;
  el.id = titleId(state.id, index);
  el.tabIndex = -1;
  el.textContent = state.text.slice(start, start + title.length);
  return el;
}

// Line ends are looked for within the part only: a search on through the whole text would read a long line
// to its end from each of its parts.
function guessHeight(text, start, end, perLine, lineHeight) {
  const part = text.slice(start, end);
  let lines = 0;
  for (let at = 0; at < part.length;) {
    const stop = part.indexOf('\n', at);
    const lineEnd = stop === -1 ? part.length : stop;
    lines += Math.max(1, Math.ceil((lineEnd - at) / perLine));
    at = lineEnd + 1;
  }
  return Math.round(lines * lineHeight);
}

// A part not yet shown: its title line (the index jumps to it) and a blank as tall as its text would be.
function blank(state, index, size) {
  const { start, end, title } = state.parts[index];
  const el = document.createElement('span');
  el.className = 'report-part report-pending';
  el.dataset.part = String(index);
  if (title) el.append(titleLine(state, index));
  el.style.height = `${guessHeight(state.text, start, end, size.perLine, size.lineHeight)}px`;
  return el;
}

function fill(box, index) {
  const state = mounted.get(box);
  const el = box.children[index];
  if (!state || !el?.classList.contains('report-pending')) return;
  state.observer?.unobserve(el);
  el.classList.remove('report-pending');
  el.style.removeProperty('height');
  const { start, end, title } = state.parts[index];
  el.append(state.text.slice(title ? start + title.length : start, end));
}

function boxSize(box) {
  const style = getComputedStyle(box);
  const fontSize = parseFloat(style.fontSize) || 14;
  const lineHeight = parseFloat(style.lineHeight) || fontSize * 1.9;
  return { lineHeight, perLine: Math.max(8, Math.floor((box.clientWidth || 600) / (fontSize * LETTER_EM))) };
}

function mount(box, id) {
  mounted.get(box)?.observer?.disconnect();
  const text = outputTexts.get(id) ?? '';
  const state = { id, text, parts: partsOf(text), observer: null };
  mounted.set(box, state);
  const size = boxSize(box);
  box.replaceChildren(...state.parts.map((_, index) => blank(state, index, size)));
  let shown = 0;
  for (const [index, part] of state.parts.entries()) {
    if (shown >= EAGER_CHARS) break;
    fill(box, index);
    shown += part.end - part.start;
  }
  // Each part is bounded, so these add at most a few screens' worth, however long the echo before them.
  state.parts.map((part, index) => (part.title ? index : -1)).filter((index) => index >= 0)
    .slice(0, EAGER_TITLES).forEach((index) => fill(box, index));
  const pending = box.querySelectorAll(':scope > .report-pending');
  if (pending.length === 0) return;
  state.observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (entry.isIntersecting) fill(box, Number(entry.target.dataset.part));
    }
  }, { rootMargin: NEAR });
  for (const el of pending) state.observer.observe(el);
}

// Called after every render: a box that is new or shows another text than before is filled again.
export function mountReports(root) {
  for (const box of root.querySelectorAll('pre.output[data-report]')) {
    if (mounted.get(box)?.id !== box.dataset.report) mount(box, box.dataset.report);
  }
}

function fillAll(box) {
  const state = mounted.get(box);
  for (let i = 0; i < (state?.parts.length ?? 0); i += 1) fill(box, i);
}

// An index entry: its part filled, its title at the top of the screen and focused there, so reading (and a
// screen reader) goes on from it; never the whole box focused, which would lay all of it out.
function jump(button) {
  const id = button.dataset.target;
  const box = document.querySelector(`pre.output[data-report="${CSS.escape(id)}"]`);
  if (!box) return;
  const index = Number(button.dataset.part);
  fill(box, index);
  const title = document.getElementById(titleId(id, index));
  title?.scrollIntoView({ block: 'start' });
  title?.focus({ preventScroll: true });
}

export function startReports() {
  delegate('click', '.report-jump', jump);
  // Paper gets the whole text: of the box being printed, or of every box when the page is.
  window.addEventListener('beforeprint', () => {
    const scope = document.querySelector('.print-target') ?? document;
    for (const box of scope.querySelectorAll('pre.output[data-report]')) fillAll(box);
  });
}
