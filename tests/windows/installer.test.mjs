// The installer under Wine, run silently as a script or a deployment tool would (/S): it installs
// the program per user under %LOCALAPPDATA%\Programs\Tavorin with its Start-menu entry and its
// uninstall entry; the uninstaller removes all of that and leaves the user's data in place.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import {
  EXE, VERSION, WINDOWS_BUILD, ensurePrefix, localAppData, runWine, startMenu, stopPrefix, waitIdle,
} from './wine.mjs';

const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ch.tavorin.desktop';

before(ensurePrefix);
after(stopPrefix);

async function uninstallEntry() {
  const query = await runWine('wine', ['reg', 'query', UNINSTALL_KEY], { timeout: 30_000 });
  return query.code === 0 ? query.stdout : null;
}

test('silent install, then uninstall: the program goes, the user data stays', async () => {
  assert.ok(VERSION, 'TAVORIN_VERSION is set by CTest');
  const installer = join(WINDOWS_BUILD, `Tavorin-${VERSION}-setup.exe`);
  const programs = join(localAppData(), 'Programs', 'Tavorin');
  const shortcut = join(startMenu(), 'Tavorin.lnk');
  const data = join(localAppData(), 'ch.tavorin.desktop', 'record');
  await rm(programs, { recursive: true, force: true });
  await rm(shortcut, { force: true });

  const install = await runWine('wine', [installer, '/S'], { timeout: 120_000 });
  assert.equal(install.timedOut, false);
  assert.equal(install.code, 0, install.stderr);
  await waitIdle();
  assert.deepEqual(await readFile(join(programs, 'tavorin.exe')), await readFile(EXE));
  assert.ok(existsSync(join(programs, 'uninstall.exe')), 'the uninstaller');
  assert.ok(existsSync(shortcut), 'the Start-menu entry');
  const entry = await uninstallEntry();
  assert.ok(entry, 'an entry in the list of programs');
  assert.match(entry, new RegExp(`DisplayVersion\\s+REG_SZ\\s+${VERSION.replaceAll('.', '\\.')}`));
  assert.match(entry, /UninstallString\s+REG_SZ\s+"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Tavorin\\uninstall\.exe"/i);

  // What the program keeps for its user, planted as a run of it would leave it.
  await mkdir(data, { recursive: true });
  const planted = join(data, 'save-1767225600000-r1-c0-d0.json');
  await writeFile(planted, '{"kept":true}');

  const uninstall = await runWine('wine', [join(programs, 'uninstall.exe'), '/S'], { timeout: 120_000 });
  assert.equal(uninstall.code, 0, uninstall.stderr);
  await waitIdle();  // the uninstaller finishes from a copy of itself
  assert.equal(existsSync(programs), false, 'the program folder is gone');
  assert.equal(existsSync(shortcut), false, 'the Start-menu entry is gone');
  assert.equal(await uninstallEntry(), null, 'the uninstall entry is gone');
  assert.equal(await readFile(planted, 'utf8'), '{"kept":true}');
});
