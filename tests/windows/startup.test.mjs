// tavorin.exe under Wine, where no WebView2 runtime exists: the start-up failure of the
// application, seen by a script (the message on the error stream, status 101, no dialog, no
// window) and by a user who double-clicked it (one message box, then status 101); and one
// instance per data folder. With a stand-in for the runtime's client library (it records the
// request and refuses it from the message loop), the way to the runtime without Microsoft's loader,
// the data folder the web view is given, and a failure after the window exists.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readFile, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { startX, waitFor, windowsTitled, x11 } from '../shell/harness.mjs';
import {
  EXE, FAKE_RUNTIME_FILES, VERSION, ensurePrefix, localAppData, runWine, startWine, stopPrefix,
  waitIdle, withFakeRuntime,
} from './wine.mjs';

/** The start-up message box, once it shows (its window is titled "Tavorin"). */
const messageBox = () =>
  waitFor(
    'the message box',
    async () => {
      const found = await windowsTitled('Tavorin', x.display);
      return found.length > 0 && found;
    },
    { timeout: 30_000 },
  );

const MESSAGE = /^Erreur au lancement de Tavorin: the Microsoft Edge WebView2 runtime is not installed\r?\n/;
let x;

before(async () => {
  x = await startX({ width: 1280, height: 1024 });
  await ensurePrefix();
});
after(async () => {
  await stopPrefix();
  await x?.stop();
});

test('with the error stream redirected: the message there, status 101, no dialog, no window', async () => {
  // A dialog would wait for a click: the time limit is what catches one.
  const run = await runWine('wine', [EXE], { display: x.display, timeout: 30_000 });
  assert.equal(run.timedOut, false, 'ended by itself, without waiting on a dialog');
  assert.equal(run.code, 101);
  assert.match(run.stderr, MESSAGE);
  await waitIdle();
  assert.deepEqual(await windowsTitled('Tavorin', x.display), [], 'no window left');
  // The data folder is the per-user one named by the identifier, never beside the executable.
  assert.ok(existsSync(join(localAppData(), 'ch.tavorin.desktop')));
});

test('started without an error stream (a double click): one message box, then status 101', async () => {
  // `start /unix` starts it as the desktop does: no standard handles at all.
  const app = startWine('wine', ['start', '/wait', '/unix', EXE], { display: x.display });
  try {
    const [box] = await messageBox();
    // While the box is up the instance holds the data folder: a second start hands over to it.
    const second = await runWine('wine', [EXE], { display: x.display, timeout: 30_000 });
    assert.equal(second.timedOut, false);
    assert.equal(second.code, 0, second.stderr);
    assert.match(second.stderr, /already running/);
    assert.doesNotMatch(second.stderr, /Erreur au lancement/);

    await x11('xdotool', ['key', '--window', box, 'Return'], x.display);
    const code = await Promise.race([
      app.exited,
      new Promise((r) => setTimeout(() => r('still running'), 30_000)),
    ]);
    assert.equal(code, 101, app.output);
    assert.deepEqual(await windowsTitled('Tavorin', x.display), [], 'the box is gone');
  } finally {
    app.kill('SIGKILL');
  }
});

test('with a runtime registered: its library is asked for an environment on the data folder', async () => {
  const request = join(FAKE_RUNTIME_FILES, 'request.txt');
  await rm(request, { force: true });
  await withFakeRuntime(x.display, async () => {
    const run = await runWine('wine', [EXE], { display: x.display, timeout: 30_000 });
    assert.equal(run.timedOut, false, 'ended by itself, without waiting on a dialog');
    assert.equal(run.code, 101);
    assert.match(
      run.stderr,
      /^Erreur au lancement de Tavorin: cannot create the WebView2 environment: 0x80070002\r?\n/,
    );
    // The installed runtime (type 0), no options, the per-user folder named by the identifier.
    assert.match(
      await readFile(request, 'utf8'),
      /^check=1 type=0 options=0 folder=C:\\users\\[^\\]+\\AppData\\Local\\ch\.tavorin\.desktop\\WebView2$/,
    );
    await waitIdle();
    const title = `Tavorin V${VERSION.split('.').slice(0, 2).join('.')}`;
    assert.deepEqual(await windowsTitled(title, x.display), [], 'the window is gone');

    // Started by a double click, the same failure is told in a message box.
    const app = startWine('wine', ['start', '/wait', '/unix', EXE], { display: x.display });
    try {
      const [box] = await messageBox();
      await x11('xdotool', ['key', '--window', box, 'Return'], x.display);
      const code = await Promise.race([
        app.exited,
        new Promise((r) => setTimeout(() => r('still running'), 30_000)),
      ]);
      assert.equal(code, 101, app.output);
    } finally {
      app.kill('SIGKILL');
    }
  });
});
