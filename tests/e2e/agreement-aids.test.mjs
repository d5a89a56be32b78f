// The agreement's aids as a user meets them: the vacation share beside the
// vacation field of the contract form, applied only on a click and stored only
// by a save, and the minimum-wage warning of a contract's category in German.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, openPage } from './harness.mjs';
import { SETTINGS_2026 } from '../web/fixtures.mjs';

const { server, browser } = await startSuite();

const STORE = 'tavorin-v6-test-vierge';
const S = '[ \\u00a0\\u202f]';
const contract = (over = {}) => ({
  id: 'c1',
  agency: 'Baumont AG',
  customerCompany: '',
  reportTemplate: 'baumont',
  start: '2026-03-02',
  end: '2026-12-18',
  rate: 35.5,
  paySettings: { ...SETTINGS_2026 },
  bvgCoordManual: false,
  ...over,
});

test('contract form: the agreement vacation share for the profile birth date, applied on click, stored on save', async () => {
  const { page, context, errors } = await openPage(browser, server.url, {
    time: '2026-09-15T10:00:00',
    storage: { [STORE]: JSON.stringify({ contracts: [contract()], days: [], profile: {} }), tavorin_test_language: 'fr' },
  });
  await page.click('#sidebar .nav-btn[data-view="contracts"]');
  await page.click('#contract-row-c1 [data-action="edit"]');
  // Without a birth date in the profile, nothing is shown.
  assert.equal(await page.locator('#contract-vacation-aid').isVisible(), false);

  await page.click('#sidebar .nav-btn[data-view="settings"]');
  await page.fill('#profile-birthDate', '1990-05-05');
  await page.click('#profile-form button[type="submit"]');
  await page.click('#sidebar .nav-btn[data-view="contracts"]');
  await page.click('#contract-row-c1 [data-action="edit"]');

  const aid = page.locator('#contract-vacation-aid');
  assert.match(await aid.locator('.agreement-aid-text').innerText(), new RegExp(`^CCT${S}:${S}8,33${S}%${S}\\(20 à 49 ans\\)$`));
  // Shown, not applied: the field and the stored contract keep 13.04 until the click and the save.
  assert.equal(await page.inputValue('#contract-pay_holiday'), '13.04');
  await aid.getByRole('button').click();
  assert.equal(await page.inputValue('#contract-pay_holiday'), '8.33');
  assert.equal(await page.evaluate(() => window.data.contracts[0].paySettings.holiday), 13.04);
  await page.click('#contract-submit');
  assert.equal(await page.evaluate(() => window.data.contracts[0].paySettings.holiday), 8.33);

  // A contract reaching into the year of the 50th birthday says so.
  await page.click('#sidebar .nav-btn[data-view="settings"]');
  await page.fill('#profile-birthDate', '1977-02-10');
  await page.click('#profile-form button[type="submit"]');
  await page.click('#sidebar .nav-btn[data-view="contracts"]');
  await page.click('#contract-row-c1 [data-action="edit"]');
  await page.fill('#contract-end', '2027-03-31');
  assert.match(await aid.innerText(), /Ce contrat atteint l’année de vos 50 ans \(2027\)/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('contract form: a new contract proposes the agreement vacation share for the profile birth date and the coordination past the table', async () => {
  const open = async (profile) => {
    const opened = await openPage(browser, server.url, {
      time: '2026-12-15T10:00:00',
      storage: { [STORE]: JSON.stringify({ contracts: [contract()], days: [], profile }), tavorin_test_language: 'fr' },
    });
    await opened.page.click('#sidebar .nav-btn[data-view="contracts"]');
    return opened;
  };
  const holiday = (page) => page.inputValue('#contract-pay_holiday');
  const coord = (page) => page.inputValue('#contract-pay_bvgCoord');

  {
    const { page, context, errors } = await open({ birthDate: '1990-06-30' });
    // The share follows the start: under 20 never, 20 to 49 in 2027 (37), the default before a start.
    assert.equal(await holiday(page), '13.04');
    const cases = [
      // [start, vacation share, coordination]
      ['2027-01-04', '8.33', '12.10'],
      ['2040-03-01', '10.64', '12.10'],
      ['2024-05-01', '8.33', '11.75'],
    ];
    for (const [start, share, amount] of cases) {
      await page.fill('#contract-start', start);
      assert.equal(await holiday(page), share, start);
      assert.equal(await coord(page), amount, start);
    }
    // The aid's button stays; a value typed by hand is the user's and no longer follows.
    assert.equal(await page.locator('#contract-vacation-aid .agreement-aid-apply').isVisible(), true);
    await page.fill('#contract-pay_holiday', '9.5');
    await page.fill('#contract-start', '2027-01-04');
    assert.equal(await holiday(page), '9.5');
    // Saved: the new contract holds what the form showed.
    await page.fill('#contract-start', '2027-01-04');
    await page.fill('[name="agency"]', 'Khronos');
    await page.fill('#contract-end', '2027-06-30');
    await page.fill('[name="rate"]', '24');
    await page.click('#contract-submit');
    const saved = await page.evaluate(() => window.data.contracts.find((c) => c.agency === 'Khronos').paySettings);
    assert.deepEqual([saved.holiday, saved.bvgCoord], [9.5, 12.1]);
    // After the save the form is new again and proposes once more; a stored contract keeps its own share.
    await page.fill('#contract-start', '2027-02-01');
    assert.equal(await holiday(page), '8.33');
    await page.click('#contract-row-c1 [data-action="edit"]');
    assert.equal(await holiday(page), '13.04');
    await page.fill('#contract-start', '2027-03-01');
    assert.equal(await holiday(page), '13.04', 'an edited contract keeps its stored share');
    assert.deepEqual(errors, []);
    await context.close();
  }
  {
    // Without a birth date the default share stays.
    const { page, context } = await open({});
    await page.fill('#contract-start', '2027-01-04');
    assert.equal(await holiday(page), '13.04');
    assert.equal(await coord(page), '12.10');
    await context.close();
  }
});

test('minimum wage category: the German warning with both amounts and the source, in the form and the salary view', async () => {
  const { page, context, errors } = await openPage(browser, server.url, {
    time: '2026-09-15T10:00:00',
    storage: {
      [STORE]: JSON.stringify({
        contracts: [contract({ rate: 26, minWageCategory: 'unskilled' }), contract({ id: 'c2', agency: 'Khronos', rate: 26, start: '2026-09-01' })],
        days: [],
        profile: {},
      }),
      tavorin_test_language: 'de',
    },
  });
  const below = new RegExp(
    `Grundlohn dieses Vertrags: CHF${S}20\\.72/h, unter dem GAV-Mindestlohn von CHF${S}21\\.22/h \\(unqualifiziert, 2026\\)\\. Quelle: `,
  );

  await page.click('#sidebar .nav-btn[data-view="salary"]');
  const salaryWarning = page.locator('#s-minwage');
  assert.match(await salaryWarning.innerText(), below);
  assert.equal(await salaryWarning.locator(':scope > div').count(), 1, 'only the contract with a category');
  assert.match(await salaryWarning.locator('div > strong').innerText(), /^Baumont AG$/);
  assert.ok(await salaryWarning.locator('a[href^="https://"]').count());

  await page.click('#sidebar .nav-btn[data-view="contracts"]');
  await page.click('#contract-row-c2 [data-action="edit"]');
  const formWarning = page.locator('#contract-minwage-warning');
  assert.equal(await formWarning.isVisible(), false, 'no category, no warning');
  await page.click('#contract-row-c1 [data-action="edit"]');
  assert.match(await formWarning.innerText(), below);
  const choice = page.locator('#contract-minWageCategory');
  assert.deepEqual(await choice.locator('option').allInnerTexts(), [
    'Keine (keine Prüfung)',
    'Unqualifiziert',
    'Unqualifiziert, Hochlohnregion',
    'Kanton Genf',
    'Qualifiziert',
  ]);
  // A rate that gives a basis above the minimum clears the warning as it is typed.
  await page.fill('#contract-rate', '27,50');
  assert.equal(await formWarning.isVisible(), false);
  await page.fill('#contract-rate', '26');
  await choice.selectOption('');
  assert.equal(await formWarning.isVisible(), false);
  await page.click('#contract-submit');
  assert.equal(await page.evaluate(() => 'minWageCategory' in window.data.contracts[0]), false);
  await page.click('#sidebar .nav-btn[data-view="salary"]');
  assert.equal(await salaryWarning.isVisible(), false);
  assert.deepEqual(errors, []);
  await context.close();
});
