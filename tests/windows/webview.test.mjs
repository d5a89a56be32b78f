// tavorin.exe on a stand-in for the WebView2 runtime (tests/windows/fake_webview_runtime.c,
// TAVORIN_FAKE_RUNTIME=serve): the shell's side of the web view, driven as the real runtime
// drives it. The stand-in logs what the shell does and asks what a page asks: the window and the
// view's size, the fixed origin and its request filter, the page scripts, the page served from
// the asset table and a foreign origin refused, the command bridge (an answer, a refusal, a
// message from outside the page ignored) and the close.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { startX } from '../shell/harness.mjs';
import {
  EXE, FAKE_RUNTIME_FILES, VERSION, WINDOWS_BUILD, ensurePrefix, localAppData, runWine, stopPrefix,
  withFakeRuntime,
} from './wine.mjs';

let x;
before(async () => {
  x = await startX({ width: 1600, height: 1200 });
  await ensurePrefix();
});
after(async () => {
  await stopPrefix();
  await x?.stop();
});

test('the page served, the bridge answering and the window closing, on a stand-in web view', async () => {
  const log = join(FAKE_RUNTIME_FILES, 'fake-runtime.log');
  await rm(log, { force: true });
  // A durable copy of the record, as an earlier run left it.
  const record = join(localAppData(), 'ch.tavorin.desktop', 'record');
  await mkdir(record, { recursive: true });
  await rm(join(record, 'record.meta'), { force: true });
  await writeFile(join(record, 'record.json'), '{"planted":"Zürich"}');

  const run = await withFakeRuntime(x.display, () =>
    runWine('wine', [EXE], { display: x.display, timeout: 60_000, env: { TAVORIN_FAKE_RUNTIME: 'serve' } }),
  );
  assert.equal(run.timedOut, false, 'closed by itself');
  assert.equal(run.code, 0, run.stderr);
  const lines = (await readFile(log, 'utf8')).trimEnd().split('\n');
  const first = (prefix) => lines.find((l) => l.startsWith(prefix));

  // The view goes into the main window, before it shows; 1280 × 820 at the system's 96 DPI.
  const [major, minor] = VERSION.split('.');
  assert.equal(first('controller '), `controller for a hidden window: Tavorin V${major}.${minor}`);
  assert.equal(first('bounds '), 'bounds 1280x820');
  assert.equal(first('filter '), 'filter https://tavorin.example/*');
  assert.equal(first('navigate '), 'navigate https://tavorin.example/index.html');
  assert.equal(first('scripts '), 'scripts 3', 'bridge, global and opener');

  const page = await stat(join(WINDOWS_BUILD, 'web', 'index.html'));
  const responses = lines.filter((l) => l.startsWith('response '));
  assert.deepEqual(responses, [
    `response 200 OK | Content-Type: text/html | ${page.size} bytes`,
    'response 404 not the page origin |  | 0 bytes',
  ]);

  const answers = lines.filter((l) => l.startsWith('answer ')).map((l) => JSON.parse(l.slice(7)));
  assert.deepEqual(answers, [
    { id: 1, value: { ok: true, text: '{"planted":"Zürich"}' } },
    { id: 2, error: 'command not allowed' },
    // none for id 3, sent from another origin
    { id: 4, value: { ok: true, lang: 'de' } },
  ]);
  assert.match(run.stderr, /ignored a message from outside the page/);
  assert.equal(lines.at(-1), 'closed', 'the view is closed before the process ends');
});
