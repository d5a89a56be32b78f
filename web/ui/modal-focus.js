// @ts-check
// Keyboard handling shared by the page's modal layers (pension dialog, guided
// setup, contact form, the narrow layout's "more" sheet): Tab stays inside
// the open box, and the focus goes back where it was once the layer closes.

/**
 * Whether Tab skips this radio button: the browser stops only on the checked
 * one of a group that has one.
 * @param {Element} el
 */
function skippedRadio(el) {
  if (!(el instanceof HTMLInputElement) || el.type !== 'radio' || el.checked || !el.name) return false;
  const group = el.form ? el.form.elements.namedItem(el.name) : null;
  const radios = group instanceof RadioNodeList ? [...group] : [...document.getElementsByName(el.name)];
  return radios.some((r) => r instanceof HTMLInputElement && r.checked);
}

/**
 * The visible, enabled controls of a box that Tab stops on, in document order.
 * @param {Element | null | undefined} box
 * @returns {HTMLElement[]}
 */
export function focusableIn(box) {
  if (!box) return [];
  return /** @type {HTMLElement[]} */ (
    [...box.querySelectorAll('button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])')].filter((el) => {
      const html = /** @type {HTMLElement & { disabled?: boolean }} */ (el);
      if (html.disabled || html.tabIndex < 0 || skippedRadio(el)) return false;
      return html.getClientRects().length > 0 && getComputedStyle(html).visibility !== 'hidden';
    })
  );
}

/**
 * Keeps Tab and Shift+Tab inside `box`: past the last control the focus goes
 * to the first one, and the other way round; from outside it enters the box.
 * @param {Element | null | undefined} box
 * @param {KeyboardEvent} e
 */
export function keepTabInside(box, e) {
  if (e.key !== 'Tab') return;
  const list = focusableIn(box);
  if (!list.length) return;
  const first = list[0];
  const last = list[list.length - 1];
  const active = /** @type {HTMLElement} */ (document.activeElement);
  const inside = list.includes(active);
  if (e.shiftKey && (active === first || !inside)) {
    e.preventDefault();
    last.focus();
  } else if (!e.shiftKey && (active === last || !inside)) {
    e.preventDefault();
    first.focus();
  }
}

/** The element that has the focus now, to give it back later; none when it is the page itself. */
export function focusToRestore() {
  const active = document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

/**
 * Gives the focus back to `target` when it is still on screen, else to `fallback`.
 * @param {HTMLElement | null} target
 * @param {HTMLElement | null} [fallback]
 */
export function restoreFocus(target, fallback = null) {
  const shown = (/** @type {HTMLElement | null} */ el) => !!el && el.isConnected && el.getClientRects().length > 0;
  if (shown(target)) /** @type {HTMLElement} */ (target).focus();
  else if (shown(fallback)) /** @type {HTMLElement} */ (fallback).focus();
}
