// The floor under every click timing: a page of one button where nothing changes at the click, and the
// answer comes 2 ms later from a timer, as a call's answer comes in a later task.

export const BARE_PAGE = '<button id="go" style="width:200px;height:50px">go</button><div id="out"></div>';

// Evaluated in that page before each click; `window.measured` resolves with the click to the painted answer.
export function armBareLater() {
  const button = document.getElementById('go');
  window.measured = new Promise((resolve) => {
    button.onclick = () => {
      const start = performance.now();
      setTimeout(() => {
        document.getElementById('out').textContent = String(start);
        requestAnimationFrame(() => resolve({ ms: performance.now() - start }));
      }, 2);
    };
  });
}
