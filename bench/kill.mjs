// What survives a SIGKILL of the whole process tree (the shell, the web engine's web and network
// processes) shortly after a write: a raw local storage write ("storage"), and the page's own
// save, which also hands the record to the shell's durable copy ("save"). Each run reads what the
// previous run left, writes its own value, and is killed a given time after the write; the next
// run tells whether that write survived. Prints the writes lost per delay; never fails.
//
//   node bench/kill.mjs [--delays 0,100,250,400,500,600,750,1000] [--trials 5] [--size 200000]
//                       [--through storage,save]
import { readFile, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { TESTABLE, exitOf, killLaunched, launch, makeHome, runScripted, sleep, startX, waitFor } from '../tests/shell/harness.mjs';
import { existsSync } from 'node:fs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const DELAYS = option('delays', '0,100,250,400,500,600,750,1000').split(',').map(Number);
const TRIALS = Number(option('trials', '5'));
const SIZE = Number(option('size', '200000'));
const KEY = 'tavorin-kill-probe';
const THROUGH = option('through', 'storage,save').split(',');

const scripts = {
  storage: (label) => `
  const previous = localStorage.getItem(${JSON.stringify(KEY)});
  localStorage.setItem(${JSON.stringify(KEY)}, JSON.stringify({ label: ${JSON.stringify(label)}, payload: 'x'.repeat(${SIZE}) }));
  const writtenAt = performance.timeOrigin + performance.now();
  return { previous: previous === null ? null : JSON.parse(previous).label, writtenAt };
`,
  save: (label) => `
  const previous = window.data.profile.firstName || null;
  window.data.profile.firstName = ${JSON.stringify(label)};
  window.data.profile.street = 'x'.repeat(${SIZE});
  window.save();
  const writtenAt = performance.timeOrigin + performance.now();
  return { previous, writtenAt };
`,
};

async function main() {
  if (!existsSync(TESTABLE)) {
    console.log(`Kill after write: skipped, no ${TESTABLE} (build it first).`);
    return;
  }
  const x = await startX();
  try {
    for (const through of THROUGH) await measure(x, through, scripts[through]);
  } finally {
    killLaunched();
    await x.stop();
  }
}

async function measure(x, through, script) {
  const home = await makeHome(x.display);
  try {
    const stats = new Map(DELAYS.map((d) => [d, { actual: [], lost: 0, kept: 0 }]));
    let expected = null; // { label, delay } of the previous run's write
    const record = (previous) => {
      if (!expected) return;
      const s = stats.get(expected.delay);
      if (previous === expected.label) s.kept++;
      else s.lost++;
    };
    for (let trial = 0; trial < TRIALS; trial++) {
      for (let k = 0; k < DELAYS.length; k++) {
        // Rotate the order per trial so that no delay always follows the same one.
        const delay = DELAYS[(k + trial) % DELAYS.length];
        const label = `t${trial}-d${delay}`;
        const file = join(home.root, 'kill.js');
        const resultFile = join(home.root, 'kill.json');
        await writeFile(file, script(label));
        await rm(resultFile, { force: true });
        const app = launch(TESTABLE, {
          ...home.env,
          TAVORIN_TEST_SCRIPT: file,
          TAVORIN_TEST_RESULT: resultFile,
          TAVORIN_TEST_CLOSE: '0',
        });
        const text = await waitFor('the write', () => readFile(resultFile, 'utf8').catch(() => ''), {
          timeout: 180_000,
          interval: 2,
        });
        const { value, error } = JSON.parse(text);
        if (error) throw new Error(error);
        const wait = value.writtenAt + delay - (performance.timeOrigin + performance.now());
        if (wait > 0) await sleep(wait);
        const killedAt = performance.timeOrigin + performance.now();
        process.kill(-app.child.pid, 'SIGKILL');
        await exitOf(app, 'the killed run', 30_000);
        record(value.previous);
        stats.get(delay).actual.push(killedAt - value.writtenAt);
        expected = { label, delay };
      }
    }
    // One more run reads the last write, then closes normally.
    const last = await runScripted(home, script('final'), 'final');
    record(last.result.value?.previous);

    const median = (l) => [...l].sort((a, b) => a - b)[l.length >> 1];
    console.log(`Kill after write (${through}): SIGKILL of the whole process tree, ${TRIALS} trials per delay, ${SIZE} byte value.`);
    console.log(`${'delay ms'.padStart(9)}${'actual ms (median)'.padStart(20)}${'kept'.padStart(6)}${'lost'.padStart(6)}`);
    for (const [delay, s] of stats) {
      console.log(`${String(delay).padStart(9)}${median(s.actual).toFixed(0).padStart(20)}${String(s.kept).padStart(6)}${String(s.lost).padStart(6)}`);
    }
  } finally {
    killLaunched();
    await home.remove();
  }
}

await main();
