import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, openPage } from './harness.mjs';

const { server, browser } = await startSuite();

/** Every text node and the three translated attributes of the page. */
const snapshot = (page) =>
  page.evaluate(() => {
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!['SCRIPT', 'STYLE'].includes(n.parentElement?.tagName ?? '')) texts.push(n.data);
    }
    const attrs = [...document.querySelectorAll('[placeholder],[title],[aria-label]')].map((el) =>
      ['placeholder', 'title', 'aria-label'].map((a) => el.getAttribute(a)).join('|'),
    );
    return { texts, attrs };
  });

const switchTo = async (page, lang) => {
  await page.click(`[data-lang-btn="${lang}"]`);
  assert.equal(await page.evaluate(() => window.appLang), lang);
};

test('fr → de → it → fr restores every text, placeholder, title and label', async () => {
  const { page, errors, context } = await openPage(browser, server.url, { time: '2026-09-15T10:00:00' });
  const french = await snapshot(page);
  await switchTo(page, 'de');
  const german = await snapshot(page);
  assert.notDeepEqual(german.texts, french.texts);
  await switchTo(page, 'it');
  await switchTo(page, 'fr');
  const back = await snapshot(page);
  assert.deepEqual(back.texts, french.texts);
  assert.deepEqual(back.attrs, french.attrs);
  assert.deepEqual(errors, []);
  await context.close();
});

test('German and Italian frames: sidebar, footer, buttons pressed, stored choice', async () => {
  const { page, context } = await openPage(browser, server.url, { time: '2026-09-15T10:00:00' });
  await switchTo(page, 'de');
  assert.equal(await page.locator('#sidebar .nav-btn[data-view="dashboard"]').innerText(), '⌂\nÜbersicht');
  assert.equal(await page.locator('#sidebar .nav-group').first().innerText(), 'ÜBERSICHT');
  assert.match(await page.locator('.page-footer').innerText(), /Kein offizieller Lohnnachweis/);
  assert.equal(await page.locator('#tavorin-contact-link').innerText(), '✉\nKontakt');
  assert.deepEqual(
    await page.$$eval('[data-lang-btn]', (els) => els.map((e) => `${e.dataset.langBtn}:${e.getAttribute('aria-pressed')}`)),
    ['fr:false', 'de:true', 'it:false'],
  );
  assert.equal(await page.evaluate(() => localStorage.getItem('tavorin_test_language')), 'de');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
  await page.reload();
  assert.equal(await page.evaluate(() => window.appLang), 'de', 'a second start keeps the stored language');
  await switchTo(page, 'it');
  assert.equal(await page.locator('#sidebar .nav-btn[data-view="reserves"]').innerText(), '□\nVacanze e 13ª');
  await context.close();
});

test('first start follows the preferred languages', async () => {
  for (const [locale, expected] of [['de-CH', 'de'], ['it-CH', 'it'], ['en-US', 'fr']]) {
    const { page, context } = await openPage(browser, server.url, { locale });
    assert.equal(await page.evaluate(() => window.appLang), expected, locale);
    assert.equal(await page.evaluate(() => localStorage.getItem('tavorin_test_language')), expected);
    await context.close();
  }
});
