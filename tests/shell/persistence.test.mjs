// Local storage written by the page survives closing and restarting, even when the write
// happens just before the close.
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { exitOf, killLaunched, makeHome, runScripted, startScripted, startX } from './harness.mjs';

const CLOSE_CYCLES = 20;
const SIGTERM_CYCLES = 3;
const KEY = 'tavorin-shell-probe';

let x;
before(async () => {
  x = await startX();
});
after(async () => {
  killLaunched();
  await x?.stop();
});

// Reads what the previous run left, then writes this run's value and returns at once: the
// window closes (or the process is stopped) immediately after the write.
const cycleScript = (label, payloadSize) => `
  const previous = localStorage.getItem(${JSON.stringify(KEY)});
  localStorage.setItem(${JSON.stringify(KEY)}, JSON.stringify({
    label: ${JSON.stringify(label)},
    payload: 'x'.repeat(${payloadSize}),
  }));
  return previous === null ? null : JSON.parse(previous);
`;

function checkCycle(t, result, expected, exit) {
  assert.equal(result.error, undefined, result.error);
  const got = result.value;
  const kept =
    expected === null
      ? got === null
      : got !== null && got.label === expected.label && got.payload.length === expected.size;
  if (!kept) {
    const found = got === null ? 'nothing' : `${got.label} (${got.payload.length} bytes)`;
    t.diagnostic(`lost ${expected?.label}: found ${found}; previous run's stderr: ${exit?.stderr ?? ''}`);
  }
  return kept;
}

test(`${CLOSE_CYCLES} close cycles and ${SIGTERM_CYCLES} SIGTERM cycles lose no write`, async (t) => {
  const home = await makeHome(x.display);
  t.after(() => home.remove());
  let expected = null;
  let previousExit = null;
  let lost = 0;
  let cycles = 0;

  for (let i = 1; i <= CLOSE_CYCLES; i++) {
    const label = `close-${i}`;
    const size = (i % 5) * 100_000; // up to 400 kB, so some writes take a while to flush
    const { result, exit } = await runScripted(home, cycleScript(label, size), `close-${i}`);
    assert.equal(exit.code, 0, exit.stderr);
    if (!checkCycle(t, result, expected, previousExit)) lost++;
    expected = { label, size };
    previousExit = exit;
    cycles++;
  }

  for (let i = 1; i <= SIGTERM_CYCLES; i++) {
    const label = `sigterm-${i}`;
    const size = 200_000;
    const { app, result } = await startScripted(home, cycleScript(label, size), { name: label });
    app.child.kill('SIGTERM');
    const exit = await exitOf(app, 'tavorin-testable after SIGTERM');
    assert.equal(exit.code, 0, exit.stderr);
    if (!checkCycle(t, result, expected, previousExit)) lost++;
    expected = { label, size };
    previousExit = exit;
    cycles++;
  }

  // The last write, read back by one more run.
  const { result } = await runScripted(home, cycleScript('final', 0), 'final');
  if (!checkCycle(t, result, expected, previousExit)) lost++;

  // Everything the web view keeps lies in the folder named by the identifier.
  assert.deepEqual(await readdir(home.env.XDG_DATA_HOME), ['ch.tavorin.desktop']);

  t.diagnostic(`cycles run: ${cycles}, writes lost: ${lost}`);
  assert.equal(lost, 0, `${lost} of ${cycles} writes were lost`);
});
