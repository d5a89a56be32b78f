// The .deb from CPack: its control fields and dependencies, its files, and the program it installs
// started from a scratch root (dpkg -x) under Xvfb, closed through its window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { access, constants, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { exitOf, killLaunched, launch, makeHome, startX, waitFor, windowsTitled, x11 } from '../shell/harness.mjs';
import { APP_ID, BUILD_DIR, VERSION, checkIcons, desktopEntry, installedDataFiles, run } from './files.mjs';

const CLOSE_WINDOW = process.env.TAVORIN_CLOSE_WINDOW ?? join(BUILD_DIR, 'tests', 'tavorin-close-window');
// The window title shows the version's major.minor.
const TITLE = `Tavorin V${(VERSION ?? '').split('.').slice(0, 2).join('.')}`;

let scratch;
let deb;
let root;
let control;
before(async () => {
  assert.ok(VERSION, 'TAVORIN_VERSION is set by CTest');
  scratch = await mkdtemp(join(tmpdir(), 'tavorin-deb-'));
  const config = join(BUILD_DIR, 'CPackConfig.cmake');
  await run('cpack', ['--config', config, '-B', join(scratch, 'out')], { cwd: BUILD_DIR });
  const debs = (await readdir(join(scratch, 'out'))).filter((f) => f.endsWith('.deb'));
  assert.equal(debs.length, 1, `one package: ${debs}`);
  deb = join(scratch, 'out', debs[0]);
  root = join(scratch, 'root');
  await run('dpkg', ['-x', deb, root]);
  control = {};
  for (const field of ['Package', 'Version', 'Architecture', 'Maintainer', 'Section', 'Priority', 'Homepage',
    'Depends', 'Description']) {
    control[field] = (await run('dpkg-deb', ['--field', deb, field])).stdout.replace(/\n$/, '');
  }
});
after(async () => {
  killLaunched();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

/** The Debian package that ships each library file (by soname) in this machine's library folder. */
async function packagesOf(sonames) {
  const { stdout: triplet } = await run('dpkg-architecture', ['--query', 'DEB_HOST_MULTIARCH']);
  const { stdout } = await run('dpkg', ['--search', ...sonames]);
  const owners = new Map(sonames.map((soname) => [soname, new Set()]));
  for (const line of stdout.split('\n')) {
    const path = line.slice(line.indexOf(': ') + 2);
    const soname = path.slice(path.lastIndexOf('/') + 1);
    // Other architectures' copies (lib32…) and debugger helpers are not what the loader picks.
    if (owners.has(soname) && path.endsWith(`/${triplet.trim()}/${soname}`)) {
      owners.get(soname).add(line.slice(0, line.indexOf(': ')).replace(/:[a-z0-9-]+$/, ''));
    }
  }
  for (const [soname, set] of owners) assert.equal(set.size, 1, `one package ships ${soname}: ${[...set]}`);
  return new Map([...owners].map(([soname, set]) => [soname, [...set][0]]));
}

test('the control fields name the package, its maker and a two-part description', async () => {
  const { stdout: arch } = await run('dpkg', ['--print-architecture']);
  assert.equal(control.Package, 'tavorin');
  assert.equal(control.Version, VERSION);
  assert.equal(control.Architecture, arch.trim());
  assert.match(control.Maintainer, /^[^<>]+ <[^@\s<>]+@[^@\s<>]+\.[a-z]+>$/);
  assert.match(control.Section, /^[a-z0-9-]+$/);
  assert.match(control.Priority, /^(optional|required|important|standard)$/);
  assert.match(control.Homepage, /^https:\/\//);
  const [synopsis, ...extended] = control.Description.split('\n');
  assert.ok(synopsis.length > 0 && synopsis.length <= 80, `synopsis: ${synopsis}`);
  assert.ok(extended.length >= 2, 'an extended description');
  for (const line of extended) assert.match(line, /^ \S/, `extended lines are indented: ${line}`);
  assert.notEqual(extended[0].trim(), synopsis, 'the extended description does not repeat the synopsis');
});

test('the dependencies cover every library the program links, WebKitGTK and Brotli among them', async () => {
  const program = join(root, 'usr/bin/tavorin');
  const { stdout } = await run('objdump', ['-p', program]);
  const needed = [...stdout.matchAll(/^\s*NEEDED\s+(\S+)$/gm)].map((m) => m[1]);
  for (const soname of ['libwebkit2gtk-4.1.so.0', 'libbrotlidec.so.1']) {
    assert.ok(needed.includes(soname), `the program links ${soname}: ${needed}`);
  }
  const depends = new Map(
    control.Depends.split(',').map((d) => {
      const m = d.trim().match(/^(\S+)(?:\s+\((.*)\))?$/);
      return [m[1], m[2] ?? ''];
    }),
  );
  for (const [soname, pkg] of await packagesOf(needed)) {
    assert.ok(depends.has(pkg), `${soname} comes from ${pkg}, which Depends lacks: ${control.Depends}`);
  }
  assert.match(depends.get('libwebkit2gtk-4.1-0'), /^>= \d/, 'a lowest WebKitGTK version');
});

test('the package installs the stripped shipped program and its desktop files, nothing of the tests', async () => {
  const { stdout: listing } = await run('dpkg-deb', ['--contents', deb]);
  const files = listing
    .split('\n')
    .filter((line) => line.startsWith('-'))
    .map((line) => line.slice(line.indexOf('./') + 2));
  assert.deepEqual(files.filter((f) => !f.startsWith('usr/')), [], 'everything under /usr');
  assert.deepEqual(files.filter((f) => f.startsWith('usr/bin/')), ['usr/bin/tavorin']);
  const expected = installedDataFiles().map((f) => `usr/share/${f}`);
  assert.deepEqual(files.filter((f) => f.startsWith('usr/share/')).sort(), expected.sort());

  const program = join(root, 'usr/bin/tavorin');
  await access(program, constants.X_OK);
  const { stdout: kind } = await run('file', ['--brief', program]);
  assert.match(kind, /\bstripped\b/);
  assert.doesNotMatch(kind, /not stripped/);
  const bytes = await readFile(program);
  assert.ok(!bytes.includes('TAVORIN_TEST_SCRIPT'), 'the page-script hook of tavorin-testable is not shipped');
  await checkIcons(join(root, 'usr/share'), APP_ID, assert);
});

test('the extracted program opens its window, matches its desktop entry and closes with status 0', async (t) => {
  const x = await startX();
  t.after(() => x.stop());
  const home = await makeHome(x.display);
  t.after(() => home.remove());
  const entry = desktopEntry(await readFile(join(root, `usr/share/applications/${APP_ID}.desktop`), 'utf8'));

  const app = launch(join(root, 'usr/bin', entry.Exec.split(' ')[0]), home.env);
  const [id] = await waitFor(`the window "${TITLE}"`, async () => {
    if (app.child.exitCode !== null) throw new Error(`tavorin exited: ${app.stderr}`);
    const ids = await windowsTitled(TITLE, x.display);
    return ids.length > 0 ? ids : null;
  });
  // Docks match the window to its menu entry through the class part of WM_CLASS.
  const wmClass = await x11('xprop', ['-id', id, 'WM_CLASS'], x.display);
  const [, , windowClass] = wmClass.match(/= "([^"]*)", "([^"]*)"/) ?? [];
  assert.equal(windowClass, entry.StartupWMClass, wmClass);

  // Close only once the page has painted, as a person would: the close then waits for its storage.
  const shot = join(home.root, 'window.png');
  await waitFor('the page to paint', async () => {
    await x11('import', ['-window', id, shot], x.display);
    return Number(await x11('convert', [shot, '-format', '%k', 'info:'], x.display)) >= 64;
  }, { timeout: 180_000, interval: 250 });

  await run(CLOSE_WINDOW, [id], { env: { ...process.env, DISPLAY: x.display } });
  const exit = await exitOf(app, 'tavorin after its window was closed');
  assert.equal(exit.code, 0, exit.stderr);
  assert.equal(exit.stderr, '');
});
