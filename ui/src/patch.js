// Brings a part of the page in line with freshly built markup while keeping every node that stays:
// a field keeps its value, caret and handlers, a button its focus, and a press that began on it ends on it.

import { hasLiveValue } from './field-values.js';

const scratch = document.createElement('template');

// Elements are the same kind when tag, id and first class agree, so a block that appears before them (a
// hint, an error line) is inserted rather than made out of the nodes that follow.
function sameKind(a, b) {
  if (a.nodeType !== b.nodeType) return false;
  if (a.nodeType !== Node.ELEMENT_NODE) return true;
  return a.tagName === b.tagName && a.id === b.id && a.classList[0] === b.classList[0]
    && a.getAttribute('type') === b.getAttribute('type');
}

function patchAttributes(el, from) {
  for (const { name } of [...el.attributes]) {
    if (!from.hasAttribute(name)) el.removeAttribute(name);
  }
  for (const { name, value } of from.attributes) {
    if (el.getAttribute(name) !== value) el.setAttribute(name, value);
  }
}

// The markup holds what `state` says; a field's live value is what the user sees, so it follows too
// (a text field's value is not in the markup: field-values.js sets it).
function patchFormState(el, from) {
  if (el instanceof HTMLInputElement) {
    if (el.type === 'checkbox' || el.type === 'radio') el.checked = from.hasAttribute('checked');
    else if (!hasLiveValue(from) && el.value !== from.value) el.value = from.value;
  } else if (el instanceof HTMLOptionElement) {
    el.selected = from.hasAttribute('selected');
  }
}

function patchNode(node, from) {
  if (node.nodeType !== Node.ELEMENT_NODE) {
    if (node.nodeValue !== from.nodeValue) node.nodeValue = from.nodeValue;
    return;
  }
  patchAttributes(node, from);
  // A result box still showing the same text keeps the parts report-view.js put in it.
  if (node.dataset.report && node.dataset.report === from.dataset.report) return;
  patchChildren(node, from);
  patchFormState(node, from);
}

function findLater(start, wanted) {
  for (let n = start; n; n = n.nextSibling) {
    if (sameKind(n, wanted)) return n;
  }
  return null;
}

function patchChildren(parent, from) {
  let current = parent.firstChild;
  for (let wanted = from.firstChild; wanted; ) {
    const next = wanted.nextSibling;
    let match = current && sameKind(current, wanted) ? current : null;
    // An element further on (the ones before it left the markup) is moved up rather than rebuilt.
    if (!match && current && wanted.nodeType === Node.ELEMENT_NODE) {
      match = findLater(current.nextSibling, wanted);
      if (match) parent.insertBefore(match, current);
    }
    if (match) {
      patchNode(match, wanted);
      current = match.nextSibling;
    } else {
      parent.insertBefore(wanted, current);
    }
    wanted = next;
  }
  while (current) {
    const next = current.nextSibling;
    current.remove();
    current = next;
  }
}

export function patchHtml(parent, html) {
  scratch.innerHTML = html;
  patchChildren(parent, scratch.content);
}
