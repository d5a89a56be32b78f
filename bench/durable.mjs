// The durable copy of a 10-year record: its size, the page's cost of building it at a save, and
// the shell's atomic write with its snapshots, on this machine's disk.
//
//   node bench/durable.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { generateBenchData } from './fixtures.mjs';
import { durableText } from '../web/store/store.js';

const BUILD_DIR = resolve(process.env.TAVORIN_BUILD_DIR ?? 'build');
const WRITER = join(BUILD_DIR, 'bench', 'tavorin-record-bench');
const WRITES = 50;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const { record, lpp } = generateBenchData(10);
const prefs = Object.fromEntries(Object.entries(lpp).map(([k, v]) => [k, JSON.parse(v)]));
const build = [];
let text = '';
for (let i = 0; i < 30; i++) {
  const start = performance.now();
  text = durableText(JSON.stringify(record), { revision: i + 1, savedAt: Date.now() }, prefs);
  build.push(performance.now() - start);
}
console.log(`Durable copy of 10 years (${record.days.length} days, ${record.contracts.length} contracts): ${(text.length / 1024).toFixed(0)} KiB`);
console.log(`  page, building the copy at a save: median ${median(build).toFixed(2)} ms`);

if (!existsSync(WRITER)) {
  console.log(`  shell write: skipped, ${WRITER} missing (build first)`);
  process.exit(0);
}
const dir = mkdtempSync(join(tmpdir(), 'tavorin-durable-bench-'));
try {
  const file = join(dir, 'record.json');
  writeFileSync(file, text);
  const out = JSON.parse(execFileSync(WRITER, [file, String(WRITES)], { encoding: 'utf8' }).trim());
  console.log(`  shell, atomic write + snapshots (${out.writes} writes, flushed to disk): median ${out.median_ms.toFixed(1)} ms, max ${out.max_ms.toFixed(1)} ms`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
