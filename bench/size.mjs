// Sizes of what ships: the page (and the PDF libraries it loads on demand) as served and as
// stored compressed in the executable's asset table, and the executable stripped of its symbols.
//
//   node bench/size.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const BUILD_DIR = resolve(process.env.TAVORIN_BUILD_DIR ?? 'build');
const PAGE = join(BUILD_DIR, 'web', 'index.html');
const TABLE = join(BUILD_DIR, 'generated', 'page_assets.cpp');
const EXECUTABLE = join(BUILD_DIR, 'tavorin');

const missing = [PAGE, TABLE, EXECUTABLE].filter((f) => !existsSync(f));
if (missing.length) {
  console.log(`Sizes: skipped, missing ${missing.join(', ')} (build first).`);
  process.exit(0);
}

// Entries of the generated table: {"/index.html", {kData0, <compressed>}, <served>}.
const entries = [...readFileSync(TABLE, 'utf8').matchAll(/\{"([^"]+)", \{kData\d+, (\d+)\}, (\d+)\}/g)].map((m) => ({
  path: m[1],
  compressed: Number(m[2]),
  served: Number(m[3]),
}));
const page = entries.find((e) => e.path === '/index.html');
const pageBytes = statSync(PAGE).size;
if (!page || page.served !== pageBytes) {
  console.log(`warning: the asset table does not hold ${PAGE} as built (${page?.served} vs ${pageBytes} bytes)`);
}

const scratch = mkdtempSync(join(tmpdir(), 'tavorin-size-'));
let stripped;
try {
  const copy = join(scratch, 'tavorin');
  execFileSync('strip', ['--strip-all', '-o', copy, EXECUTABLE]);
  stripped = statSync(copy).size;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const line = (label, n) => console.log(`${label.padEnd(44)}${String(n).padStart(10)} bytes  (${kib(n)})`);
console.log('Sizes');
line('served page (index.html)', pageBytes);
line('compressed page in the asset table', page?.compressed ?? NaN);
const libraries = entries.find((e) => e.path === '/pdf-libraries.js');
if (libraries) {
  line('PDF libraries (pdf-libraries.js), served', libraries.served);
  line('PDF libraries, compressed', libraries.compressed);
  line('whole asset table, compressed', entries.reduce((sum, e) => sum + e.compressed, 0));
}
line('executable build/tavorin, stripped', stripped);
line('executable build/tavorin, as built', statSync(EXECUTABLE).size);
console.log(`compression ratio of the page: ${((page?.compressed ?? NaN) / pageBytes).toFixed(3)}`);
