// Downloads land in the user's Downloads folder under a free name; nothing is overwritten, and
// the page learns where each file went or why it could not be written.
import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';
import { exitOf, makeHome, mountTmpfs, runCommand, runScripted, startDisplay, startScripted, waitFor } from './harness.mjs';

const run = runCommand;

const x = await startDisplay();

const NAME = 'tavorin-probe.json';

// One download per click, as the page's backup button makes them.
const downloadScript = (text) => `
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([${JSON.stringify(text)}], { type: 'application/json' }));
  link.download = ${JSON.stringify(NAME)};
  document.body.append(link);
  link.click();
  link.remove();
  return location.href;
`;

const cases = [
  {
    name: 'into the folder named by user-dirs.dirs, next to an existing file of that name',
    folder: (home) => join(home, 'Téléchargements'),
    async prepare(home, folder) {
      await mkdir(join(home, '.config'), { recursive: true });
      await writeFile(join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Téléchargements"\n');
      await mkdir(folder, { recursive: true });
      await writeFile(join(folder, NAME), 'older file');
    },
    existing: { [NAME]: 'older file' },
    saved: ['tavorin-probe (1).json', 'tavorin-probe (2).json'],
  },
  {
    name: 'into ~/Downloads, created when missing',
    folder: (home) => join(home, 'Downloads'),
    async prepare() {},
    existing: {},
    saved: [NAME, 'tavorin-probe (1).json'],
  },
];

for (const c of cases) {
  test(`blob downloads are saved ${c.name}`, async (t) => {
    const home = await makeHome(x.display);
    t.after(() => home.remove());
    const folder = c.folder(home.home);
    await c.prepare(home.home, folder);
    const listing = async () => (await readdir(folder).catch(() => [])).sort();

    // Each run downloads once more under the same suggested name.
    for (const [i, savedAs] of c.saved.entries()) {
      const text = `{"download":${i + 1}}`;
      const { app, result } = await startScripted(home, downloadScript(text), { name: `download-${i}` });
      assert.equal(result.value, 'tavorin://localhost/index.html', result.error);
      await waitFor(`${savedAs} to be written`, async () => {
        return (await readFile(join(folder, savedAs), 'utf8').catch(() => '')) === text;
      });
      app.child.kill('SIGTERM');
      const exit = await exitOf(app, 'tavorin-testable');
      assert.equal(exit.code, 0, exit.stderr);
      const expected = [...Object.keys(c.existing), ...c.saved.slice(0, i + 1)].sort();
      assert.deepEqual(await listing(), expected);
    }
    for (const [name, text] of Object.entries(c.existing)) {
      assert.equal(await readFile(join(folder, name), 'utf8'), text, `${name} was overwritten`);
    }
  });
}

// The page's own files go through the shell, which says where each one went or why it did not.
const backupScript = `
  const result = await window.backup();
  const bar = document.getElementById('tavorin-notice');
  return { result, notice: bar && !bar.hidden ? bar.textContent : '' };
`;

const folderCases = [
  {
    name: 'a normal Downloads folder: the file is named and kept',
    async prepare() {},
    check(value, folder) {
      assert.equal(value.result.status, 'saved');
      // Named with the day and time of the backup.
      assert.match(value.result.name, /^Tavorin_sauvegarde_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}\.json$/);
      assert.match(value.notice, new RegExp(`Enregistré dans Downloads : ${value.result.name.replace(/\./g, '\\.')}`));
      return readFile(join(folder, value.result.name), 'utf8').then((text) => assert.equal(JSON.parse(text).version, 2));
    },
  },
  {
    name: 'a Downloads folder that cannot be created',
    async prepare(home, t, folder) {
      await writeFile(join(home.home, 'not-a-folder'), 'x');
      await mkdir(join(home.home, '.config'), { recursive: true });
      await writeFile(join(home.home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/not-a-folder/Downloads"\n');
      return folder;
    },
    check(value) {
      assert.equal(value.result.status, 'failed');
      assert.equal(value.result.code, 'no-folder');
      assert.match(value.notice, /n’a pas pu être enregistré : le dossier n’existe pas/);
      assert.doesNotMatch(value.notice, /Enregistré dans/);
    },
  },
  {
    name: 'a read-only Downloads folder',
    async prepare(home, t, folder) {
      await mountTmpfs(t, folder, '1m');
      await run('mount', ['-o', 'remount,ro', folder]);
    },
    check(value) {
      assert.equal(value.result.status, 'failed');
      assert.equal(value.result.code, 'read-only');
      assert.match(value.notice, /lecture seule/);
      assert.match(value.notice, /Réessayer/);
    },
  },
  {
    name: 'a full Downloads folder',
    async prepare(home, t, folder) {
      await mountTmpfs(t, folder, '64k');
      await writeFile(join(folder, 'filler'), Buffer.alloc(64 * 1024 - 4096, 1)).catch(() => {});
      await writeFile(join(folder, 'filler2'), Buffer.alloc(4096, 1)).catch(() => {});
    },
    check(value) {
      assert.equal(value.result.status, 'failed');
      assert.equal(value.result.code, 'no-space');
      assert.match(value.notice, /le disque est plein/);
    },
  },
];

for (const c of folderCases) {
  test(`the backup button on ${c.name}`, async (t) => {
    const home = await makeHome(x.display);
    t.after(() => home.remove());
    const folder = join(home.home, 'Downloads');
    await c.prepare(home, t, folder);
    const { result, exit } = await runScripted(home, backupScript, 'backup');
    assert.equal(result.error, undefined, `${result.error}\n${exit.stderr}`);
    await c.check(result.value, folder);
  });
}
