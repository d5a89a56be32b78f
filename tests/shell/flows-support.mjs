// A WebDriver client for user flows in the real window: the commands a user's actions map to
// (click, type, clear, read text), dialogs, and waits that poll the page.
import { readdir } from 'node:fs/promises';
import { ELEMENT, exitOf, openWebDriverSession, waitFor } from './harness.mjs';

/** Whitespace as one plain space: locale formats put no-break spaces into amounts. */
export const plain = (text) => String(text).replace(/\s+/g, ' ').trim();

/**
 * A WebDriver session on tavorin-testable through WebKitWebDriver. Element commands take CSS
 * selectors and wait until the element is there and shown, so a flow reads like the user's steps.
 */
export async function startFlowDriver(home) {
  const { driver, call, s } = await openWebDriverSession(home);
  // PDF creation runs inside one async script step at most; the default is too short under load.
  await call('POST', s('/timeouts'), { script: 120_000 });

  const execute = (script, args = []) => call('POST', s('/execute/sync'), { script, args });
  const findAll = async (css) =>
    (await call('POST', s('/elements'), { using: 'css selector', value: css })).map((e) => e[ELEMENT]);
  const displayed = (element) => call('GET', s(`/element/${element}/displayed`));

  /** The first element matching `css` that is shown; waits for it. */
  const shown = (css) =>
    waitFor(`${css} to be shown`, async () => {
      for (const element of await findAll(css)) if (await displayed(element)) return element;
      return null;
    });

  const wd = {
    driver,
    execute,
    shown,
    async click(css) {
      await call('POST', s(`/element/${await shown(css)}/click`), {});
    },
    /** Clears the field, then types `text` into it key by key. */
    async type(css, text) {
      const element = await shown(css);
      await call('POST', s(`/element/${element}/clear`), {});
      await call('POST', s(`/element/${element}/value`), { text: String(text) });
    },
    /** Picks the option of value `value` by clicking it, as a user does. */
    async choose(css, value) {
      const select = await shown(css);
      const [option] = await call('POST', s(`/element/${select}/elements`), {
        using: 'css selector',
        value: `option[value="${value}"]`,
      });
      if (!option) throw new Error(`no option "${value}" in ${css}`);
      await call('POST', s(`/element/${option[ELEMENT]}/click`), {});
    },
    /** The text of the chosen option of a select. */
    async chosen(css) {
      const select = await shown(css);
      return execute('return arguments[0].selectedOptions[0]?.textContent.trim() ?? null', [{ [ELEMENT]: select }]);
    },
    /** The rendered text of the first shown element matching `css`. */
    async text(css) {
      return call('GET', s(`/element/${await shown(css)}/text`));
    },
    /** The rendered texts of every shown element matching `css`, in document order. */
    async texts(css) {
      const out = [];
      for (const element of await findAll(css)) {
        if (await displayed(element)) out.push(await call('GET', s(`/element/${element}/text`)));
      }
      return out;
    },
    findAll,
    attribute: (element, name) => call('GET', s(`/element/${element}/attribute/${name}`)),
    async value(css) {
      return call('GET', s(`/element/${await shown(css)}/property/value`));
    },
    /** Waits for a script dialog, checks nothing itself: returns its text once accepted. */
    async acceptDialog(what) {
      const text = await waitFor(what, () => call('GET', s('/alert/text')).catch(() => ''), { timeout: 120_000 });
      await call('POST', s('/alert/accept'), {});
      return text;
    },
    /** What the window shows, for the report of a failed step. */
    async state() {
      const dialog = await call('GET', s('/alert/text')).catch(() => null);
      if (dialog !== null) return { dialog };
      return execute(`return {
        views: [...document.querySelectorAll('section.page.show')].map((v) => v.id),
        overlays: [...document.querySelectorAll('.overlay:not([hidden])')].map((o) => o.id),
        focus: document.activeElement?.id || document.activeElement?.tagName,
        step: document.getElementById('ob-step-line')?.textContent,
      }`).catch((e) => ({ unreadable: e.message }));
    },
    /** Polls a page expression until it is truthy; returns its value. */
    until(what, expression, args = []) {
      return waitFor(what, () => execute(`return ${expression}`, args));
    },
    async quit() {
      try {
        await call('DELETE', s(''));
      } finally {
        driver.child.kill('SIGTERM');
        await exitOf(driver, 'WebKitWebDriver', 20_000).catch(() => {});
      }
    },
  };
  await wd.until('the page to load', "document.documentElement.dataset.started === '1' && !!document.querySelector('#sidebar .nav-btn')");
  return wd;
}

/** Waits until `folder` holds a finished file named by `match`; returns its name. */
export function downloaded(folder, match, what) {
  return waitFor(
    what,
    async () => {
      const names = await readdir(folder).catch(() => []);
      // WebKit writes into a temporary name first and renames when done.
      return names.find((n) => match(n) && !n.endsWith('.wkdownload')) ?? null;
    },
    { timeout: 120_000, interval: 200 },
  );
}
