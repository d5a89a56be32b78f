// The shipped executable: its window, the rendered page, and start-up without a display.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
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

/** Starts the shipped program in `home`; resolves with it and its window once mapped. */
async function openWindow(home) {
  const app = launch(SHIPPED, home.env);
  const [id] = await waitFor('the window "Tavorin V1.6"', async () => {
    const ids = await windowsTitled('Tavorin V1.6', x.display);
    return ids.length > 0 && ids;
  });
  const geometry = async () => {
    const info = await x11('xwininfo', ['-id', id], x.display);
    const field = (name) => Number(new RegExp(`^\\s*${name}:\\s+(-?\\d+)$`, 'm').exec(info)?.[1]);
    return { x: field('Absolute upper-left X'), y: field('Absolute upper-left Y'), width: field('Width'), height: field('Height') };
  };
  await waitFor('the window to be shown', async () => (await x11('xwininfo', ['-id', id], x.display)).includes('IsViewable'));
  return { app, id, geometry };
}

async function closeWindow(app) {
  app.child.kill('SIGTERM');
  const exit = await exitOf(app, 'tavorin after SIGTERM');
  assert.equal(exit.code, 0, exit.stderr);
  assert.equal(exit.stderr, '');
}

test('the window opens as it was left: size and place kept from one run to the next', async (t) => {
  const home = await makeHome(x.display);
  t.after(() => home.remove());
  const kept = join(home.dataDir, 'window.txt');
  const first = await openWindow(home);
  await x11('xdotool', ['windowsize', first.id, '1000', '700'], x.display);
  await x11('xdotool', ['windowmove', first.id, '150', '90'], x.display);
  await waitFor('the new size and place to be kept', async () =>
    (await readFile(kept, 'utf8').catch(() => '')) === 'tavorin-window 1\nsize 1000 700\nposition 150 90\nmaximized no\n',
  );
  await closeWindow(first.app);

  const second = await openWindow(home);
  assert.deepEqual(await second.geometry(), { x: 150, y: 90, width: 1000, height: 700 });
  const hints = await x11('xprop', ['-id', second.id, 'WM_NORMAL_HINTS'], x.display);
  assert.match(hints, /program specified minimum size: 800 by 600/);
  await closeWindow(second.app);
});

// The display of this file is 1600 × 1000.
const keptCases = [
  { name: 'a place off the screen', text: 'tavorin-window 1\nsize 1000 700\nposition 1500 900\nmaximized no\n', opens: { width: 1280, height: 820 }, placed: false },
  { name: 'a size larger than the screen', text: 'tavorin-window 1\nsize 2000 1200\nmaximized no\n', opens: { width: 1280, height: 820 }, placed: false },
  { name: 'a size below the minimum', text: 'tavorin-window 1\nsize 500 400\nposition 20 30\nmaximized no\n', opens: { width: 800, height: 600, x: 20, y: 30 }, placed: true },
  { name: 'a damaged file', text: 'tavorin-window 1\nsize 1000', opens: { width: 1280, height: 820 }, placed: false },
];

for (const c of keptCases) {
  test(`the window opens at 1280 × 820 placed by the system, or at least 800 × 600: ${c.name}`, async (t) => {
    const home = await makeHome(x.display);
    t.after(() => home.remove());
    await mkdir(home.dataDir, { recursive: true, mode: 0o700 });
    await writeFile(join(home.dataDir, 'window.txt'), c.text);
    const { app, id, geometry } = await openWindow(home);
    const shown = await geometry();
    assert.deepEqual({ width: shown.width, height: shown.height }, { width: c.opens.width, height: c.opens.height });
    if (c.placed) assert.deepEqual({ x: shown.x, y: shown.y }, { x: c.opens.x, y: c.opens.y });
    const hints = await x11('xprop', ['-id', id, 'WM_NORMAL_HINTS'], x.display);
    if (c.placed) assert.match(hints, /specified location/);
    else assert.doesNotMatch(hints, /specified location/);
    await closeWindow(app);
  });
}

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
