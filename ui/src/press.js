// A press under way holds back redraws until the pointer is released, so a press that began on a button
// ends on that button and its click is not lost to a redraw (the download tab's status polling).

// A release the page never hears of (a context menu, a drag out of the window) must not stop redraws.
const LONGEST_HOLD_MS = 1000;

let pressed = false;
const waiting = new Set();
let holdTimer = null;

function release() {
  pressed = false;
  clearTimeout(holdTimer);
  const redraws = [...waiting];
  waiting.clear();
  // After the click that this release makes, so the click's own handler sees the page it was aimed at.
  if (redraws.length) setTimeout(() => redraws.forEach((redraw) => redraw()), 0);
}

// Only the main button on things that act on a click; a drop-down's own pop-up may never report its release.
export function watchPresses() {
  document.addEventListener('pointerdown', (ev) => {
    pressed = ev.button === 0 && ev.target instanceof Element && ev.target.closest('button, a, [role="button"]') !== null;
    clearTimeout(holdTimer);
    if (pressed) holdTimer = setTimeout(release, LONGEST_HOLD_MS);
  }, true);
  for (const type of ['pointerup', 'pointercancel', 'click', 'contextmenu', 'dragstart']) {
    document.addEventListener(type, release, true);
  }
  window.addEventListener('blur', release);
}

// True when the redraw was put off; it then runs once the pointer is up (each one once).
export function waitForRelease(redraw) {
  if (!pressed) return false;
  waiting.add(redraw);
  return true;
}
