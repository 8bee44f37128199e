// Handlers for elements that come and go inside a tab without the tab being built again (cards, result
// toolbars, rows of a table): one listener on the page container answers for every such element.

const routes = [];
const listening = new Set();

function dispatch(ev) {
  for (const route of routes) {
    if (route.type !== ev.type) continue;
    const el = ev.target instanceof Element ? ev.target.closest(route.selector) : null;
    if (el && document.getElementById('app')?.contains(el)) route.handler(el, ev);
  }
}

// Registered once, when the page starts (main.js); the handler gets the matching element and the event.
export function delegate(type, selector, handler) {
  routes.push({ type, selector, handler });
  if (listening.has(type)) return;
  listening.add(type);
  document.addEventListener(type, dispatch);
}
