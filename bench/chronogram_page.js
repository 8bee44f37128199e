// What the chronogram benchmarks measure inside the page, the same in Chromium and in the window:
// milliseconds from a person's action to the animation frame after the page shows its result.
// Evaluated as one expression, outside the page's own scripts.
window.velmoraBench = {
  // From the file input's change event to the frame showing the opened file; resolves `opened`.
  armOpen() {
    this.opened = new Promise((resolve) => {
      document.addEventListener('change', () => {
        const start = performance.now();
        const observer = new MutationObserver(() => {
          if (!document.querySelector('.chrono-file')) return;
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - start));
        });
        observer.observe(document.getElementById('app'), { subtree: true, childList: true });
      }, { capture: true, once: true });
    });
  },

  // From the click on the search button to the frame after the hit {line, text} is in the table, with
  // the call's own time (Resource Timing, 0 where the engine has no entry); resolves `measured` with
  // {ms, call} or {error}.
  armSearch({ line, text }) {
    this.measured = new Promise((resolve) => {
      let start = null;
      let sawBusy = false;
      const button = () => document.getElementById('ch-find');
      const shown = () => [...document.querySelectorAll('.content tr')]
        .some((tr) => tr.cells[0]?.textContent === line && tr.querySelector('.chrono-text')?.textContent === text);
      const observer = new MutationObserver(() => {
        if (button()?.disabled) sawBusy = true;
        if (start === null || !sawBusy || button()?.disabled) return;
        observer.disconnect();
        if (!shown()) {
          resolve({ error: `answer wrong: ${document.querySelector('.content')?.textContent.slice(0, 200)}` });
          return;
        }
        requestAnimationFrame(() => {
          const ms = performance.now() - start;
          const call = performance.getEntriesByType('resource').find((e) => e.name.includes('/invoke/') && e.startTime >= start);
          resolve({ ms, call: call ? call.responseEnd - call.startTime : 0 });
        });
      });
      performance.clearResourceTimings();
      observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true });
      window.addEventListener('click', (ev) => {
        if (ev.target.closest('#ch-find')) start = performance.now();
      }, { capture: true, once: true });
    });
  },
};
