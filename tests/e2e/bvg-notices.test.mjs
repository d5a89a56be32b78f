// The BVG notices as a user meets them: a 2027 contract at 30.00 CHF/h (no
// table coordination amount for 2027) is told the estimate in use in the
// contract form, the salary view and the diagnostic, in French, German and
// Italian; being planned for under three months with the automatic pension
// choice, the pension dialog and the salary view also tell the agreement's rule.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, openPage } from './harness.mjs';
import { SETTINGS_2026 } from '../web/fixtures.mjs';

const { server, browser } = await startSuite();

const STORE = 'tavorin-v6-test-vierge';
// Stored as the guided setup stores a contract without a table amount: the coordination the
// settings fall back to (30.00 − 23.40).
const contract = {
  id: 'c1',
  agency: 'Baumont AG',
  customerCompany: '',
  reportTemplate: 'baumont',
  start: '2027-01-04',
  end: '2027-03-26',
  rate: 30,
  paySettings: { ...SETTINGS_2026, bvgCoord: 6.6 },
  bvgCoordManual: false,
};

const EXPECTED = {
  fr: {
    gap: 'Aucun montant de coordination LPP officiel pour 2027 dans cette version : l’estimation utilise 6.60 CHF/h ; saisissez le montant de votre contrat.',
    short: /^Mission prévue pour trois mois au plus : selon la CCT Location de services \(art\. 31\)/,
    diag: 'Coordination LPP estimée',
  },
  de: {
    gap: 'Kein offizieller BVG-Koordinationsbetrag für 2027 in dieser Version: Die Schätzung verwendet CHF 6.60/h; tragen Sie den Betrag Ihres Vertrags ein.',
    short: /^Einsatz für höchstens drei Monate geplant: Laut GAV Personalverleih \(Art\. 31\)/,
    diag: 'BVG-Koordination geschätzt',
  },
  it: {
    gap: 'Nessun importo di coordinamento LPP ufficiale per il 2027 in questa versione: la stima usa CHF 6.60/h; inserisci l’importo del tuo contratto.',
    short: /^Missione prevista per tre mesi al massimo: secondo il CCL prestito di personale \(art\. 31\)/,
    diag: 'Coordinamento LPP stimato',
  },
};

test('a 2027 contract at 30.00 CHF/h: the coordination notice in the form, the salary view and the diagnostic, in FR, DE and IT', async () => {
  for (const [lang, want] of Object.entries(EXPECTED)) {
    const { page, context, errors } = await openPage(browser, server.url, {
      time: '2027-02-15T10:00:00',
      storage: { [STORE]: JSON.stringify({ contracts: [contract], days: [], profile: {} }), tavorin_test_language: lang },
    });

    await page.click('#sidebar .nav-btn[data-view="contracts"]');
    await page.click('#contract-row-c1 [data-action="edit"]');
    const formNote = page.locator('#contract-coord-gap');
    assert.equal(await formNote.isVisible(), true, lang);
    assert.equal(await formNote.innerText(), want.gap, lang);

    // The pension dialog: the short-mission rule while "subject" and "automatic" are ticked.
    await page.click('#tavorin-lpp-open');
    const shortNote = page.locator('#tavorin-lpp-short-mission');
    assert.match(await shortNote.innerText(), want.short, lang);
    await page.check('#tavorin-lpp-subject-no');
    assert.equal(await shortNote.isVisible(), false, lang);
    // Not subject: no BVG, so no coordination to tell either; nothing is stored until "done".
    assert.equal(await formNote.isVisible(), false, lang);
    await page.click('#tavorin-lpp-close');
    assert.equal(await formNote.innerText(), want.gap, lang);

    await page.click('#sidebar .nav-btn[data-view="salary"]');
    const salaryNotes = page.locator('#salary-rule-notices p');
    assert.equal(await salaryNotes.count(), 2, lang);
    assert.ok((await salaryNotes.nth(0).innerText()).endsWith(want.gap), lang);
    // "Agency (period) : sentence" (FR) or "Agency (period): sentence".
    assert.match(await salaryNotes.nth(1).innerText(), new RegExp(`^Baumont AG \\(04\\.01\\.2027 → 26\\.03\\.2027\\) ?: ${want.short.source.slice(1)}`), lang);

    await page.click('#sidebar .nav-btn[data-view="data"]');
    await page.click('#diagnostic-panel button');
    const line = page.locator('#diagnostic-results .diagnostic-line', { hasText: want.diag });
    assert.equal(await line.count(), 1, lang);
    assert.equal(await line.getAttribute('data-state'), 'warn', lang);
    assert.deepEqual(errors, [], lang);
    await context.close();
  }
});
