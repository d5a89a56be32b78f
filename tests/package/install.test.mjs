// `cmake --install` into a scratch prefix: the program, its desktop entry, icons and metainfo,
// checked by the freedesktop and AppStream validators and against each other.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { access, constants, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { APP_ID, BUILD_DIR, VERSION, checkIcons, desktopEntry, installedDataFiles, run } from './files.mjs';

let prefix;
let share;
before(async () => {
  assert.ok(VERSION, 'TAVORIN_VERSION is set by CTest');
  prefix = await mkdtemp(join(tmpdir(), 'tavorin-install-'));
  share = join(prefix, 'share');
  await run('cmake', ['--install', BUILD_DIR, '--prefix', prefix]);
});
after(() => rm(prefix, { recursive: true, force: true }));

const desktopFile = () => join(share, 'applications', `${APP_ID}.desktop`);
const metainfoFile = () => join(share, 'metainfo', `${APP_ID}.metainfo.xml`);

test('the install holds the shipped program and every desktop file', async () => {
  const program = join(prefix, 'bin', 'tavorin');
  await access(program, constants.X_OK);
  const shipped = await readFile(join(BUILD_DIR, 'tavorin'));
  assert.ok((await readFile(program)).equals(shipped), 'bin/tavorin is build/tavorin');
  for (const file of installedDataFiles()) await access(join(share, file));
});

test('the desktop entry and the metainfo pass their validators', async () => {
  for (const [command, args] of [
    ['desktop-file-validate', [desktopFile()]],
    ['appstreamcli', ['validate', '--no-net', '--pedantic', metainfoFile()]],
    // The tree check also finds the desktop entry the metainfo launches.
    ['appstreamcli', ['validate-tree', '--no-net', '--pedantic', prefix]],
  ]) {
    const { stdout, stderr } = await run(command, args);
    if (command === 'desktop-file-validate') assert.equal(stdout + stderr, '', 'no warnings or hints');
  }
});

test('the desktop entry starts the installed program with the installed icon', async () => {
  const entry = desktopEntry(await readFile(desktopFile(), 'utf8'));
  assert.equal(entry.Type, 'Application');
  assert.equal(entry.Name, 'Tavorin');
  await access(join(prefix, 'bin', entry.Exec.split(' ')[0]), constants.X_OK);
  assert.equal(entry.Icon, APP_ID);
  await checkIcons(share, entry.Icon, assert);
  const categories = entry.Categories.split(';').filter(Boolean);
  for (const category of ['Office', 'Finance']) assert.ok(categories.includes(category), category);
  const comments = ['Comment', 'Comment[fr]', 'Comment[de]', 'Comment[it]'].map((key) => entry[key]);
  for (const comment of comments) assert.ok(comment, 'a comment in English, French, German and Italian');
  assert.equal(new Set(comments).size, comments.length, 'each language has its own comment');
  assert.ok(entry.StartupWMClass, 'the window class, checked against the real window by the .deb test');
});

test('the metainfo names the desktop entry, the program and the project version', async () => {
  const xml = await readFile(metainfoFile(), 'utf8');
  const all = (pattern) => [...xml.matchAll(pattern)].map((m) => m[1]);
  assert.deepEqual(all(/<id>([^<]*)<\/id>/g), [APP_ID]);
  assert.deepEqual(all(/<launchable type="desktop-id">([^<]*)</g), [basename(desktopFile())]);
  const entry = desktopEntry(await readFile(desktopFile(), 'utf8'));
  assert.deepEqual(all(/<binary>([^<]*)</g), [entry.Exec.split(' ')[0]]);
  assert.equal(all(/<release\b[^>]*\bversion="([^"]*)"/g)[0], VERSION, 'the newest release is this version');
  // The age rating software centres show.
  assert.match(xml, /<content_rating type="oars-1\.[01]"/);
  const images = all(/<image\b[^>]*>([^<]*)</g);
  assert.ok(images.length > 0, 'screenshots');
  for (const image of images) assert.match(image, /^https:\/\/[^/]+\/.+\.png$/);
  for (const lang of ['fr', 'de', 'it']) {
    assert.match(xml, new RegExp(`<summary xml:lang="${lang}">[^<]+<`), `${lang} summary`);
    assert.match(xml, new RegExp(`<p xml:lang="${lang}">\\s*\\S`), `${lang} description`);
  }
});
