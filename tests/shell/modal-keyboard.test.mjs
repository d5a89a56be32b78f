// The guided setup keeps the keyboard in the real window, with real key presses: GTK reports
// Shift+Tab as a key of its own (ISO_Left_Tab), which the web view does not name Tab.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { makeHome, startDisplay, waitFor, windowsTitled, x11 } from './harness.mjs';
import { startFlowDriver } from './flows-support.mjs';

const x = await startDisplay();

test('guided setup: Tab and Shift+Tab from its first and last controls stay inside, the page behind is inert', async (t) => {
  const home = await makeHome(x.display);
  const wd = await startFlowDriver(home);
  t.after(async () => {
    await wd.quit();
    await home.remove();
  });
  await wd.click('#onboarding-callout-start');
  await wd.shown('#onboarding-overlay');
  const [main] = await waitFor('the main window', async () => {
    const found = await windowsTitled('Tavorin V1.6', x.display);
    return found.length ? found : null;
  });
  // Under Xvfb no window manager gives the window the keyboard.
  await x11('xdotool', ['windowfocus', '--sync', main], x.display);

  const focused = () => wd.execute('return document.activeElement?.id || document.activeElement?.className || ""');
  const controls = await wd.execute(`
    const box = document.querySelector('#onboarding-overlay [role="dialog"]');
    const stops = [...box.querySelectorAll('button, input, select')].filter((el) => !el.disabled && el.getClientRects().length && getComputedStyle(el).visibility !== 'hidden');
    return { first: stops[0].id, last: stops.at(-1).id, behindInert: document.querySelector('main, #sidebar').closest('[inert]') !== null };
  `);
  const cases = [
    { from: controls.first, key: 'shift+Tab', to: controls.last },
    { from: controls.last, key: 'Tab', to: controls.first },
  ];
  for (const c of cases) {
    await wd.execute('document.getElementById(arguments[0]).focus()', [c.from]);
    assert.equal(await focused(), c.from);
    await x11('xdotool', ['key', '--clearmodifiers', c.key], x.display);
    const now = await waitFor(`the focus to move from ${c.from} with ${c.key}`, async () => {
      const id = await focused();
      return id !== c.from ? id : null;
    });
    assert.equal(now, c.to, `${c.key} from ${c.from}`);
  }
  assert.equal(controls.behindInert, true, 'the page behind the dialog is inert');
});
