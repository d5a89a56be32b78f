// The platform-neutral unit tests, built for Windows, pass under Wine: the same code the Windows
// executable links (page server, Brotli, asset table, command table, record store on the Windows
// file calls, JSON commands, dialog words, start-up notice).
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { WINDOWS_BUILD, ensurePrefix, runWine } from './wine.mjs';

before(ensurePrefix);

test('the neutral unit tests pass under Wine', async () => {
  const exe = join(WINDOWS_BUILD, 'tests', 'tavorin-native-tests.exe');
  const run = await runWine('wine', [exe, '--gtest_brief=1'], { timeout: 240_000 });
  assert.equal(run.timedOut, false, 'the tests ended in time');
  assert.equal(run.code, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /\[ {2}PASSED {2}\] \d+ tests?\./);
  assert.doesNotMatch(run.stdout, /\[ {2}FAILED {2}\]/);
});
