// @ts-check
// A message bar at the bottom of the window for what happened outside the page's sight: where a
// file was saved, why it was not, the data brought back at start. It does not block the user,
// holds its own buttons, and stays until closed or replaced.
import { t } from './format.js';
import { onLanguageChange } from './i18n.js';

const BAR_ID = 'tavorin-notice';

/**
 * A text, or what composes it in the current language (composed again when the language changes).
 * @typedef {string | (() => string)} NoticeText
 * @typedef {{ label: NoticeText, run: () => void }} NoticeAction
 * @typedef {{ text: NoticeText, kind?: 'info' | 'success' | 'error', actions?: NoticeAction[] }} Notice
 */

/** @type {Notice | null} */
let shown = null;

/** @param {NoticeText} text */
const compose = (text) => (typeof text === 'function' ? text() : text);

function bar() {
  let el = document.getElementById(BAR_ID);
  if (!el) {
    el = document.createElement('div');
    el.id = BAR_ID;
    el.className = 'notice-bar';
    // Composed in the user's language already; the page-wide translation must leave it alone.
    el.setAttribute('translate', 'no');
    el.hidden = true;
    document.body.appendChild(el);
  }
  return el;
}

/**
 * Shows a notice in place of the one shown, if any.
 * @param {Notice} notice
 */
export function showNotice(notice) {
  shown = notice;
  paint(notice);
}

/** @param {Notice} notice */
function paint({ text, kind = 'info', actions = [] }) {
  const el = bar();
  el.replaceChildren();
  el.dataset.kind = kind;
  // Failures interrupt a screen reader; the rest is read when it is idle.
  el.setAttribute('role', kind === 'error' ? 'alert' : 'status');
  const message = document.createElement('p');
  message.className = 'notice-bar-text';
  message.textContent = compose(text);
  el.appendChild(message);
  const buttons = document.createElement('div');
  buttons.className = 'notice-bar-actions';
  for (const action of actions) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'btn';
    button.textContent = compose(action.label);
    button.addEventListener('click', () => {
      hideNotice();
      action.run();
    });
    buttons.appendChild(button);
  }
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'btn notice-bar-close';
  close.textContent = t('notice.close');
  close.addEventListener('click', hideNotice);
  buttons.appendChild(close);
  el.appendChild(buttons);
  el.hidden = false;
}

export function hideNotice() {
  shown = null;
  const el = document.getElementById(BAR_ID);
  if (el) el.hidden = true;
}

onLanguageChange({ after: () => void (shown && paint(shown)) });
