// What every engine's driver gives the walk: the few native actions (goto, reload, click, fill, evaluate,
// consoleErrors, close) come from the driver; text of, texts of and wait for are built here on evaluate
// alone, so the three engines wait and read the page the same way.

const POLL_MS = 50;
const TIMEOUT_MS = 20000;

// The window sizes the engines are launched at: the other browser tests' desktop one, and a phone's, where the
// page lays itself out in one column and its tabs are a select (WebKit's MiniBrowser keeps its window at least
// 447 CSS pixels wide, still narrow enough for that).
export const SCREENS = { desktop: { width: 1100, height: 800 }, phone: { width: 390, height: 844 } };

export function drivenPage(native) {
  const page = {
    ...native,
    // `predicate` runs in the page with `arg`; resolves to its first truthy answer.
    async waitFor(predicate, arg, what = String(predicate)) {
      const until = Date.now() + TIMEOUT_MS;
      for (;;) {
        const answer = await native.evaluate(predicate, arg);
        if (answer) return answer;
        if (Date.now() > until) throw new Error(`timed out after ${TIMEOUT_MS} ms waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, POLL_MS));
      }
    },
    waitForSelector(selector) {
      return page.waitFor((s) => document.querySelector(s) !== null, selector, selector);
    },
    textOf(selector) {
      return native.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
    },
    textsOf(selector) {
      return native.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent), selector);
    },
    // Chooses an option as a change of the select would; the engines' own select gestures differ too much
    // (Selenium clicks an option, Playwright and Puppeteer set the value).
    select(selector, value) {
      return native.evaluate(([s, v]) => {
        const el = document.querySelector(s);
        if (![...el.options].some((o) => o.value === v)) throw new Error(`${s} offers no option ${v}`);
        el.value = v;
        el.dispatchEvent(new Event('input', { bubbles: true }));
        el.dispatchEvent(new Event('change', { bubbles: true }));
      }, [selector, value]);
    },
  };
  return page;
}

// Playwright's and Puppeteer's pages speak alike: their errors are gathered and their actions called the same
// way; only filling a field and closing differ.
export function devtoolsPage(page, { fill = (selector, text) => page.fill(selector, text), close }) {
  const consoleErrors = [];
  page.on('console', (msg) => msg.type() === 'error' && consoleErrors.push(msg.text()));
  page.on('pageerror', (err) => consoleErrors.push(String(err)));
  return drivenPage({
    consoleErrors: async () => consoleErrors,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    click: (selector) => page.click(selector),
    fill,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    close,
  });
}
