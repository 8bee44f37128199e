// After a run its answer is brought into sight: on a phone, and in a short window, it lands below the
// fold. Only scrolled, never focused, so a screen reader's reading is not moved; the live region says
// the answer is there.

// The first of these after the tab's actions is where its answer begins.
const ANSWER = '.summary, .output-wrap, .cards, .compare-wrap, .wafq-squares, .inline-error, .not-loaded, .empty';
// An answer whose top is already in the upper part of the screen is left where it is.
const IN_SIGHT = 0.6;

export function revealAnswer() {
  const panel = document.getElementById('tab-panel');
  const actions = panel?.querySelector('.actions');
  if (!actions) return;
  const answer = [...panel.querySelectorAll(ANSWER)]
    .find((el) => actions.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING);
  if (!answer) return;
  const top = answer.getBoundingClientRect().top;
  if (top >= 0 && top < window.innerHeight * IN_SIGHT) return;
  answer.scrollIntoView({ block: 'start' });
}
