// The shipped executable: its window, the rendered page, and start-up without a display.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { exitOf, launch, makeHome, SHIPPED, startDisplay, waitFor, windowsTitled, x11 } from './harness.mjs';

const x = await startDisplay();

test('the window has its title, creation size and minimum size, and the page paints', async (t) => {
  const home = await makeHome(x.display);
  t.after(() => home.remove());
  const app = launch(SHIPPED, home.env);

  const [id] = await waitFor('the window "Tavorin V1.6"', async () => {
    const ids = await windowsTitled('Tavorin V1.6', x.display);
    return ids.length > 0 && ids;
  });
  const names = await x11('xprop', ['-id', id, 'WM_NAME', '_NET_WM_NAME', 'WM_WINDOW_ROLE'], x.display);
  assert.match(names, /^WM_NAME\(\w+\) = "Tavorin V1\.6"$/m);
  assert.match(names, /^_NET_WM_NAME\(UTF8_STRING\) = "Tavorin V1\.6"$/m);
  assert.match(names, /^WM_WINDOW_ROLE\(STRING\) = "main"$/m);

  const hints = await x11('xprop', ['-id', id, 'WM_NORMAL_HINTS'], x.display);
  assert.match(hints, /program specified minimum size: 800 by 600/);
  assert.doesNotMatch(hints, /maximum size/);
  // Placed by the system: the program asks for no position (a centred window would).
  assert.doesNotMatch(hints, /specified location/);

  const info = await x11('xwininfo', ['-id', id], x.display);
  assert.match(info, /^\s*Width: 1280$/m);
  assert.match(info, /^\s*Height: 820$/m);

  // The page has painted once the window shows more than a background: text, borders, icons.
  const shot = join(home.root, 'window.png');
  const colours = await waitFor('the page to paint', async () => {
    await x11('import', ['-window', id, shot], x.display);
    const count = Number(await x11('convert', [shot, '-format', '%k', 'info:'], x.display));
    return count >= 64 ? count : 0;
  }, { timeout: 180_000, interval: 250 });
  t.diagnostic(`distinct colours in the window: ${colours}`);

  app.child.kill('SIGTERM');
  const exit = await exitOf(app, 'tavorin after SIGTERM');
  assert.equal(exit.code, 0, exit.stderr);
  assert.equal(exit.stderr, '');
});

test('without a display start-up fails with status 101 and the launch error', async (t) => {
  const home = await makeHome(x.display);
  t.after(() => home.remove());
  const env = { ...home.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const exit = await exitOf(launch(SHIPPED, env), 'tavorin without a display');
  assert.equal(exit.code, 101);
  assert.match(exit.stderr, /^Erreur au lancement de Tavorin: \S.*\n$/);
  assert.equal(exit.stdout, '');
});
