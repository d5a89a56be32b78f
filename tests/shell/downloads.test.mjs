// Blob downloads land in the user's Downloads folder under a free name; nothing is overwritten.
import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';
import { exitOf, makeHome, startDisplay, startScripted, waitFor } from './harness.mjs';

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
