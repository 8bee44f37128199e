// A press under way holds back redraws until the pointer is released, so a press that began on a button
// ends on that button and its click is not lost to a redraw (the download tab's status polling).

let pressed = false;
let waiting = null;

function release() {
  pressed = false;
  const redraw = waiting;
  waiting = null;
  // After the click that this release makes, so the click's own handler sees the page it was aimed at.
  if (redraw) setTimeout(redraw, 0);
}

// Only presses on things that act on a click; a drop-down's own pop-up may never report its release.
document.addEventListener('pointerdown', (ev) => {
  pressed = ev.target instanceof Element && ev.target.closest('button, a, [role="button"]') !== null;
}, true);
document.addEventListener('pointerup', release, true);
document.addEventListener('pointercancel', release, true);
window.addEventListener('blur', release);

// True when the redraw was put off; it then runs once the pointer is up.
export function waitForRelease(redraw) {
  if (!pressed) return false;
  waiting = redraw;
  return true;
}
