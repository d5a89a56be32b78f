import { test } from 'node:test';
import { launchScripted, makeHome, startDisplay, waitFor, windowsTitled, x11, exitOf } from './harness.mjs';
import { readFile } from 'node:fs/promises';
const x = await startDisplay();
test('probe', async () => {
  const home = await makeHome(x.display);
  const run = await launchScripted(home, `
    openOnboarding();
    const keys = [];
    document.addEventListener('keydown', (e) => keys.push(e.key + (e.shiftKey ? '+shift' : '')), true);
    const seen = [];
    document.getElementById('ob-close').focus();
    window.__ready = true;
    document.title = 'READY';
    await new Promise((ok) => setTimeout(ok, 6000));
    return { keys, active: document.activeElement.id || document.activeElement.tagName + '.' + document.activeElement.className };
  `, { close: true, name: 'probe' });
  const [main] = await waitFor('window', async () => (await windowsTitled('Tavorin V1.6', x.display))[0] ? await windowsTitled('Tavorin V1.6', x.display) : null);
  await new Promise((ok) => setTimeout(ok, 2500));
  await x11('xdotool', ['windowfocus', '--sync', main], x.display);
  await x11('xdotool', ['key', 'shift+Tab'], x.display);
  const text = await waitFor('result', () => readFile(run.resultFile, 'utf8').catch(() => ''), { timeout: 60000 });
  console.log(text);
  await exitOf(run.app, 'app').catch(() => {});
});
