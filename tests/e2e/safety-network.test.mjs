// The page works offline: a whole working session asks nothing of any origin
// but its own (and its in-memory blob: and data: files).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { startSuite, openPage } from './harness.mjs';

const { server, browser } = await startSuite();

const TIME = '2026-09-15T10:00:00';
const VIEWS = ['dashboard', 'hours', 'reports', 'salary', 'reserves', 'contracts', 'settings', 'data'];

const view = (page, id) => page.click(`#sidebar .nav-btn[data-view="${id}"]`);

/** Clicks and gives the downloaded file's bytes. */
async function downloadFrom(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return readFile(await download.path());
}

test('a session that saves, prints, makes a PDF, backs up and restores makes no request outside the page', async () => {
  const { page, context, errors } = await openPage(browser, 'about:blank', { time: TIME });
  const origin = new URL(server.url).origin;
  const allowed = (url) => url.startsWith('blob:') || url.startsWith('data:') || new URL(url).origin === origin;
  const requests = [];
  context.on('request', (r) => requests.push(r.url()));
  page.on('websocket', (ws) => requests.push(ws.url()));
  // Anything else is stopped here, so a fault cannot reach the network either.
  await context.route((url) => !allowed(url.href), (route) => route.abort());
  await page.goto(server.url);

  // Guided setup, hours, a reserve request and the profile: every kind of save.
  await page.click('#onboarding-callout-start');
  await page.fill('#ob-firstName', 'Lea');
  await page.fill('#ob-lastName', 'Meier');
  await page.click('#ob-next');
  await page.fill('#ob-agency', 'Baumont AG');
  await page.fill('#ob-start', '2026-09-01');
  await page.fill('#ob-end', '2026-12-31');
  await page.fill('#ob-rate', '35.5');
  for (let i = 0; i < 3; i++) await page.click('#ob-next');
  await page.click('#tavorin-lpp-open');
  await page.click('#tavorin-lpp-close');
  await view(page, 'hours');
  await page.locator('#month-grid-body tr.grid-day:has(.grid-hours[aria-label$=" 2026-09-14"]) .grid-hours').fill('8');
  await page.click('#grid-save-month');
  await view(page, 'reserves');
  await page.fill('#reserve-date', '2026-09-15');
  await page.fill('#reserve-amount', '100');
  await page.click('#reserve-form button[type="submit"]');
  await view(page, 'settings');
  await page.fill('#profile-city', 'Bern');
  await page.click('#profile-form button[type="submit"]');

  // Printing and the PDF of the week.
  await view(page, 'reports');
  await page.selectOption('#report-template', 'baumont');
  await page.evaluate(() => {
    window.print = () => (window.__printed = true);
  });
  await page.click('#report-print');
  await page.waitForFunction(() => window.__printed === true);
  const pdf = await downloadFrom(page, '#report-email-send');
  assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');

  // Backup, export, and the backup restored.
  await view(page, 'data');
  const backup = await downloadFrom(page, '#data-backup');
  await downloadFrom(page, '#data-csv');
  await Promise.all([
    page.waitForEvent('load'),
    page.setInputFiles('#restore', { name: 'Tavorin_sauvegarde.json', mimeType: 'application/json', buffer: backup }),
  ]);
  await page.click('#tavorin-contact-link');
  await page.click('#contact-close');
  for (const id of VIEWS) await view(page, id);
  await view(page, 'dashboard');
  await page.click('[data-lang-btn="de"]');
  assert.equal(await page.evaluate(() => window.data.contracts[0].agency), 'Baumont AG', 'the session ran to its end');

  // The browser's own record of what the document loaded agrees.
  const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
  assert.ok(requests.includes(server.url), 'the page itself was seen being requested');
  assert.deepEqual([...requests, ...loaded].filter((url) => !allowed(url)), []);
  assert.deepEqual(errors, []);
  await context.close();
});
