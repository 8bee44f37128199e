// What the long-report benchmarks measure inside the page, the same in Chromium and in the window. Evaluated
// as one expression, outside the page's own scripts.
window.velmoraLongReport = {
  // Installed before one click: `measured` resolves with the milliseconds from the click to the frame after
  // a new report's box holds text, the longest task from the click to `settle` ms after that frame (where
  // the engine has no Long Tasks API, the longest a 10 ms timer was kept waiting past its time), and where
  // the answer's top then is against the window's height.
  arm(settle) {
    this.measured = new Promise((resolve) => {
      let start = null;
      let longest = 0;
      const tasks = PerformanceObserver.supportedEntryTypes?.includes('longtask') ? new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (start !== null && e.startTime + e.duration >= start) longest = Math.max(longest, e.duration);
      }) : null;
      tasks?.observe({ type: 'longtask', buffered: false });
      const TICK_MS = 10;
      let ticking = !tasks;
      const tick = (due) => setTimeout(() => {
        const now = performance.now();
        if (start !== null) longest = Math.max(longest, now - due);
        if (ticking) tick(now + TICK_MS);
      }, TICK_MS);
      if (ticking) tick(performance.now() + TICK_MS);
      const before = document.querySelector('pre.output[data-report]')?.dataset.report;
      const observer = new MutationObserver(() => {
        const box = document.querySelector('pre.output[data-report]');
        if (start === null || !box || box.dataset.report === before || !box.firstChild?.textContent) return;
        observer.disconnect();
        requestAnimationFrame(() => {
          const ms = performance.now() - start;
          setTimeout(() => {
            tasks?.disconnect();
            ticking = false;
            const answer = document.querySelector('.summary, .output-wrap');
            resolve({ ms, longest, answerTop: answer?.getBoundingClientRect().top ?? null, height: window.innerHeight });
          }, settle);
        });
      });
      observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true });
      window.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
    });
  },

  // Made-up words of 2 to 7 letters from a fixed seed, up to `bytes` of UTF-8.
  text(bytes) {
    const letters = 'ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی';
    let seed = 20270103;
    const below = (n) => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return Math.floor((seed / 2 ** 31) * n);
    };
    const words = [];
    for (let size = 0; size < bytes;) {
      let word = '';
      for (let n = 2 + below(6); word.length < n;) word += letters[below(letters.length)];
      words.push(word);
      size += word.length * 2 + 1;
    }
    return words.join(' ');
  },

  // The calculation field given `text` in one input event, as a paste gives it.
  fill(text) {
    const field = document.getElementById('c-input');
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  },
};
