import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, openPage } from './harness.mjs';

const { server, browser } = await startSuite();

const VIEWS = ['dashboard', 'hours', 'reports', 'salary', 'reserves', 'contracts', 'settings', 'data'];

/** @param {import('playwright-core').Page} page */
const frameState = (page) =>
  page.evaluate(() => ({
    shown: [...document.querySelectorAll('.page.show')].map((p) => p.id),
    active: [...document.querySelectorAll('#sidebar .nav-btn.active')].map((b) => b.getAttribute('data-view')),
    bar: [...document.querySelectorAll('#mobile-nav .active')].map((b) => b.getAttribute('data-mobile')),
    sheetOpen: !document.getElementById('mobile-more-sheet').hidden,
  }));

test('the page loads without errors and opens on the dashboard', async () => {
  const { page, errors, context } = await openPage(browser, server.url);
  assert.deepEqual(await frameState(page), { shown: ['dashboard'], active: ['dashboard'], bar: ['dashboard'], sheetOpen: false });
  assert.equal(await page.title(), 'Tavorin');
  assert.equal(await page.locator('.version-badge').innerText(), 'VERSION 1.6');
  assert.match(await page.locator('.page-footer').innerText(), /Ne constitue pas un décompte officiel de paie/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('every sidebar button shows its view and marks itself active', async () => {
  const { page, errors, context } = await openPage(browser, server.url);
  for (const id of [...VIEWS.slice(1), VIEWS[0]]) {
    await page.click(`#sidebar .nav-btn[data-view="${id}"]`);
    const state = await frameState(page);
    assert.deepEqual(state.shown, [id]);
    assert.deepEqual(state.active, [id]);
    assert.ok(await page.locator(`#${id} .view-title`).isVisible(), `${id} title visible`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('show ignores ids that are not views and does not render', async () => {
  const { page, context } = await openPage(browser, server.url);
  await page.click('#sidebar .nav-btn[data-view="salary"]');
  const langAfter = await page.evaluate(() => {
    // A render ends with the language pass, which would put the attribute back.
    document.documentElement.lang = 'xx';
    for (const id of ['nope', 'sidebar', 'main', '']) window.show(id);
    return document.documentElement.lang;
  });
  assert.equal(langAfter, 'xx');
  assert.deepEqual((await frameState(page)).shown, ['salary']);
  await context.close();
});

test('layout switches between two columns and the bottom bar at 760/761 px', async () => {
  const { page, context } = await openPage(browser, server.url, { viewport: { width: 761, height: 800 } });
  const layout = () =>
    page.evaluate(() => ({
      bar: getComputedStyle(document.getElementById('mobile-nav')).display !== 'none',
      sideNav: getComputedStyle(document.querySelector('#sidebar .side-nav')).display !== 'none',
      sidebarWidth: Math.round(document.getElementById('sidebar').getBoundingClientRect().width),
    }));
  assert.deepEqual(await layout(), { bar: false, sideNav: true, sidebarWidth: 232 });
  await page.setViewportSize({ width: 760, height: 800 });
  assert.deepEqual({ ...(await layout()), sidebarWidth: undefined }, { bar: true, sideNav: false, sidebarWidth: undefined });
  await page.setViewportSize({ width: 1280, height: 800 });
  assert.deepEqual(await layout(), { bar: false, sideNav: true, sidebarWidth: 252 });
  await context.close();
});

test('the more sheet: inside clicks keep it, the backdrop closes it, views mark more', async () => {
  const { page, context } = await openPage(browser, server.url, { viewport: { width: 400, height: 800 } });
  await page.click('#mobile-nav [data-mobile="more"]');
  assert.deepEqual((await frameState(page)).bar, ['more']);
  assert.equal((await frameState(page)).sheetOpen, true);
  await page.click('#mobile-more-title');
  assert.equal((await frameState(page)).sheetOpen, true, 'a click inside the card keeps the sheet open');
  await page.mouse.click(200, 40);
  let state = await frameState(page);
  assert.equal(state.sheetOpen, false, 'a click on the backdrop closes the sheet');
  assert.deepEqual(state.bar, ['dashboard']);

  await page.click('#mobile-nav [data-mobile="more"]');
  await page.click('#mobile-more-sheet [data-mobile-go="reports"]');
  state = await frameState(page);
  assert.deepEqual(state, { shown: ['reports'], active: ['reports'], bar: ['more'], sheetOpen: false });

  await page.click('#mobile-nav [data-mobile="more"]');
  await page.click('#mobile-more-sheet [data-more-close]');
  assert.deepEqual((await frameState(page)).bar, ['more'], 'reports belongs to the sheet, so more stays marked');

  await page.click('#mobile-nav [data-mobile="hours"]');
  assert.deepEqual(await frameState(page), { shown: ['hours'], active: ['hours'], bar: ['hours'], sheetOpen: false });
  await context.close();
});

test('the narrow bar, its more sheet, the navigation names and the version badge in German and Italian', async () => {
  const cases = [
    {
      lang: 'de',
      bar: ['Start', 'Stunden', 'Lohn', 'Mehr'],
      sheet: ['Mehr', 'Lohnabrechnung', 'Meine Verträge', 'Ferien & 13. Monatslohn', 'Rapporte', 'Einstellungen', 'Sicherung'],
      navigation: 'Navigation',
      badge: 'VERSION 1.6',
    },
    {
      lang: 'it',
      bar: ['Home', 'Ore', 'Salario', 'Altro'],
      sheet: ['Altro', 'Busta paga', 'I miei contratti', 'Vacanze e 13ª', 'Rapporti', 'Impostazioni', 'Backup'],
      navigation: 'Navigazione',
      badge: 'VERSIONE 1.6',
    },
  ];
  for (const c of cases) {
    const { page, context } = await openPage(browser, server.url, { viewport: { width: 400, height: 800 }, storage: { tavorin_test_language: c.lang } });
    // Each button ends with its name, after an icon.
    const names = (selector) => page.$$eval(selector, (els) => els.map((e) => (e.lastElementChild ?? e).textContent));
    assert.deepEqual(await names('#mobile-nav button'), c.bar, c.lang);
    await page.click('#mobile-nav [data-mobile="more"]');
    assert.deepEqual(await names('#mobile-more-sheet :is(#mobile-more-title, .mobile-more-item)'), c.sheet, c.lang);
    assert.deepEqual(await page.$$eval('nav[aria-label]', (els) => els.map((e) => e.getAttribute('aria-label'))), [c.navigation, c.navigation]);
    assert.equal(await page.locator('.version-badge').textContent(), c.badge);
    await context.close();
  }
});

test('the language switch is in the frame, once, on every view and in both layouts, and works from the keyboard', async () => {
  const TITLES = { de: 'Meine Daten', it: 'I miei dati', fr: 'Mes données' };
  for (const viewport of [{ width: 1280, height: 820 }, { width: 800, height: 600 }, { width: 700, height: 800 }]) {
    const { page, errors, context } = await openPage(browser, server.url, { viewport });
    const at = `${viewport.width}x${viewport.height}`;
    assert.equal(await page.locator('.lang-switch').count(), 1, at);
    assert.equal(await page.locator('#sidebar .lang-switch').count(), 1, `${at}: in the frame, not in a view`);
    for (const id of VIEWS) {
      if (viewport.width > 760) await page.click(`#sidebar .nav-btn[data-view="${id}"]`);
      else await page.evaluate((view) => window.show(view), id);
      for (const lang of ['fr', 'de', 'it']) assert.ok(await page.locator(`[data-lang-btn="${lang}"]`).isVisible(), `${at} ${id}: ${lang}`);
    }
    // On the data view, from the keyboard: focus the button, press Enter or Space.
    for (const [lang, key] of [['de', 'Enter'], ['it', 'Space'], ['fr', 'Enter']]) {
      await page.focus(`[data-lang-btn="${lang}"]`);
      await page.keyboard.press(key);
      assert.equal(await page.getAttribute('html', 'lang'), lang, at);
      assert.equal(await page.locator('#data .view-title').innerText(), TITLES[lang], `${at}: ${lang}`);
      assert.equal(await page.getAttribute(`[data-lang-btn="${lang}"]`, 'aria-pressed'), 'true');
    }
    // The switch does not push the sidebar's last entry out of a short window.
    if (viewport.width > 760) {
      const contact = await page.locator('#tavorin-contact-link').boundingBox();
      assert.ok(contact && contact.y + contact.height <= viewport.height, `${at}: contact link in view`);
    }
    assert.deepEqual(errors, [], at);
    await context.close();
  }
});
