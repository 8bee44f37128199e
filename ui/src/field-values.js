// A text field's value is kept out of the markup: the view marks the field, and after the markup is in the
// page each marked field is given the value its state holds, only when it differs. So a pasted megabyte is
// neither escaped, parsed nor compared as markup on every render, and a render whose markup is unchanged
// still shows a value set from outside the field (a recent input brought back).

const ATTRIBUTE = 'data-live-value';
// Field id -> the value the last view gave it.
const values = new Map();

// Attribute markup for the field `id`, whose value is `value`.
export function liveValue(id, value) {
  values.set(id, String(value ?? ''));
  return ` ${ATTRIBUTE}`;
}

export const hasLiveValue = (field) => field.hasAttribute(ATTRIBUTE);

export function setLiveValues(root) {
  for (const field of root.querySelectorAll(`[${ATTRIBUTE}]`)) {
    const value = values.get(field.id);
    if (value !== undefined && field.value !== value) field.value = value;
  }
}
