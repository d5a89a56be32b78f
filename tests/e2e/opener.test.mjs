// The shell's link opener script, run in Chromium over the real page with a
// recording stand-in for the shell's command bridge.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { startServer, launchBrowser, openPage } from './harness.mjs';

let server;
let browser;
let openerScript;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  openerScript = await readFile(new URL('../../src/lib/scripts/opener.js', import.meta.url), 'utf8');
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function pageWithOpener() {
  const opened = await openPage(browser, server.url, { time: '2026-09-15T10:00:00' });
  await opened.page.evaluate((script) => {
    window.__calls = [];
    window.__TAVORIN_INTERNALS__ = { invoke: (cmd, args) => window.__calls.push([cmd, args.url]) };
    new Function(script)();
    const links = [
      ['blank-https', 'https://example.org/a', '_blank'],
      ['plain-https', 'https://example.org/b', ''],
      ['plain-mailto', 'mailto:someone@example.org', ''],
      ['plain-tel', 'tel:+41215550000', ''],
      ['blank-blob', 'blob:https://example.org/x', '_blank'],
      ['blank-data', 'data:text/plain,hi', '_blank'],
      ['blank-file', 'file:///etc/hosts', '_blank'],
      ['blank-nohref', null, '_blank'],
      ['cancelled', 'https://example.org/c', '_blank'],
    ];
    const box = document.createElement('div');
    box.id = 'opener-fixture';
    for (const [id, href, target] of links) {
      const a = document.createElement('a');
      a.id = id;
      a.textContent = id;
      if (href !== null) a.href = href;
      if (target) a.target = target;
      box.append(a, ' ');
    }
    document.getElementById('dashboard').prepend(box);
    document.getElementById('cancelled').addEventListener('click', (e) => e.preventDefault());
  }, openerScript);
  return opened;
}

const calls = (page) => page.evaluate(() => window.__calls.splice(0));

test('which clicks the opener hands to the shell', async () => {
  const { page, context } = await pageWithOpener();
  // Clicks the opener leaves alone go to Chromium, which would navigate or
  // open a tab; an empty answer keeps the page where it is.
  await context.route(/example\.org/, (route) => route.fulfill({ status: 204 }));
  context.on('page', (popup) => popup.close().catch(() => {}));
  const cases = [
    ['blank-https', {}, ['https://example.org/a']],
    ['blank-https', { button: 'middle' }, []],
    ['blank-https', { modifiers: ['Alt'] }, []],
    ['blank-https', { modifiers: ['Meta'] }, []],
    ['plain-https', {}, []],
    ['plain-https', { modifiers: ['Control'] }, ['https://example.org/b']],
    ['plain-https', { modifiers: ['Shift'] }, ['https://example.org/b']],
    ['plain-mailto', { modifiers: ['Control'] }, ['mailto:someone@example.org']],
    ['plain-tel', { modifiers: ['Shift'] }, ['tel:+41215550000']],
    ['blank-blob', {}, []],
    ['blank-data', {}, []],
    ['blank-file', {}, []],
    ['blank-nohref', {}, []],
    ['cancelled', {}, []],
  ];
  for (const [id, options, expected] of cases) {
    await page.click(`#${id}`, options);
    const got = await calls(page);
    assert.deepEqual(
      got.map(([, url]) => url),
      expected,
      `${id} ${JSON.stringify(options)}`,
    );
    for (const [cmd] of got) assert.equal(cmd, 'plugin:opener|open_url');
  }
  assert.equal(new URL(page.url()).origin, new URL(server.url).origin, 'the window never left the page');
  await context.close();
});

test('the contact link opens the dialog and nothing outside; help links open outside', async () => {
  const { page, context } = await pageWithOpener();
  await page.click('#tavorin-contact-link');
  assert.deepEqual(await calls(page), []);
  assert.equal(await page.evaluate(() => document.getElementById('tavorin-contact-overlay').hidden), false);
  await page.click('#contact-close');

  await page.click('#sidebar .nav-btn[data-view="contracts"]');
  await page.click('#tavorin-lpp-open');
  await page.click('a[href="https://www.swissstaffing.ch/"]');
  await page.click('a[href="https://www.ahv-iv.ch/"]');
  assert.deepEqual(
    (await calls(page)).map(([, url]) => url),
    ['https://www.swissstaffing.ch/', 'https://www.ahv-iv.ch/'],
  );
  assert.equal(await page.evaluate(() => document.querySelector('.page.show').id), 'contracts');
  await context.close();
});
