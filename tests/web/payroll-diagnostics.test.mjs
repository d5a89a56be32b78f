// The built-in diagnostic: the eleven checks, the two fixed regression cases,
// its texts and the panel it writes.
import { describe, test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, storageKeys, readKey, useStorage } from '../../web/store/storage.js';
import { data, defaultData, setData } from '../../web/store/store.js';
import { setClock } from '../../web/payroll/clock.js';
import { setAppLangValue } from '../../web/ui/format.js';
import * as p from '../../web/payroll/index.js';
import { runDiagnostic } from '../../web/ui/diagnostics-view.js';
import { near } from './fixtures.mjs';

const NAMES = [
  'ids',
  'contracts',
  'oneDate',
  'hours',
  'link',
  'global',
  'dashboard',
  'bvg',
  'payRef',
  'weekOT',
  'overlap',
];
const makeContract = (over = {}) => ({
  id: 'c1',
  agency: 'Baumont AG',
  start: '2026-03-01',
  end: '2026-03-31',
  rate: 35.5,
  ...over,
});
const day = (date, hours, contractId = 'c1') => ({
  date,
  hours,
  note: '',
  contractId,
  mealEligible: true,
  travelEligible: true,
  otherEligible: true,
});

function useRecord(contracts = [], days = []) {
  const record = defaultData();
  record.contracts = contracts;
  record.days = days;
  setData(record);
}

/** The checks by name key, the order being fixed. */
function run() {
  const result = p.diagnosticChecks();
  assert.deepEqual(
    result.checks.map((c) => c.name),
    NAMES.map((k) => p.diagText(k)),
  );
  return { ...result, byKey: Object.fromEntries(result.checks.map((c, i) => [NAMES[i], c])) };
}

beforeEach(() => {
  useStorage(memoryStorage());
  setClock(() => new Date(2026, 2, 15, 12)); // March 2026
  setAppLangValue('fr');
  p.initPeriodState();
  useRecord();
});

describe('fixed regression cases', () => {
  test('reference payroll: 259 h of which 57 h overtime', () => {
    const r = p.diagnosticReferencePayroll();
    const expected = {
      hours: 259,
      normal: 202,
      extra: 57,
      basisHourly: 28.296554,
      base: 9194.5,
      basisWage: 7328.807463,
      bonus: 436.81461,
      gross: 9631.31461,
      holiday: 955.676493,
      public: 203.007967,
      thirteenth: 707.008077,
      bvgBasis: 6060.6,
      bvg: 606.06,
      ahv: 510.459674,
      alv: 105.944461,
      nbu: 275.455598,
      ktg: 38.525258,
      vollzug: 38.525258,
      deductions: 1574.97025,
      net: 8056.34436,
      payable: 6393.65979,
    };
    for (const [k, v] of Object.entries(expected)) near(r[k], v, k);
  });

  test('weekly overtime: 5 × 10 h with a 45 h limit', () => {
    const w = p.diagnosticOvertimeWeek();
    assert.deepEqual([w.hours, w.extra], [50, 5]);
    assert.equal(w.contract.id, '__diag_week__');
  });
});

describe('checks', () => {
  test('no contracts and no days: all eleven pass', () => {
    const r = run();
    assert.ok(r.checks.every((c) => c.ok));
    assert.deepEqual([r.errors, r.warns], [0, 0]);
    assert.equal(r.summary, 'Diagnostic réussi : aucun problème bloquant.');
    assert.equal(r.byKey.contracts.detail, '0 contrat(s) vérifié(s).');
    assert.equal(r.byKey.weekOT.detail, '50 h avec seuil 45 h → 5 h sup.');
    assert.equal(r.byKey.overlap.level, 'warn');
    assert.ok(r.checks.filter((c) => c !== r.byKey.overlap).every((c) => c.level === 'error'));
  });

  const cases = [
    {
      name: 'a day without contract id while one contract covers it',
      contracts: [makeContract()],
      days: [day('2026-03-10', 8, '')],
      failing: { link: '1 sans contrat, 0 hors période de contrat.' },
      after: () => assert.equal(p.compute().rows[0].contract?.id, 'c1'),
    },
    {
      name: 'a contract whose end was moved before one of its days',
      contracts: [makeContract({ end: '2026-03-09' })],
      days: [day('2026-03-10', 8)],
      failing: { link: '0 sans contrat, 1 hors période de contrat.' },
    },
    {
      name: 'a day of 25 h',
      contracts: [makeContract()],
      days: [day('2026-03-10', 25)],
      failing: { hours: '1 journée(s) avec un nombre d’heures invalide.' },
    },
    {
      name: 'a day of 0 h',
      contracts: [makeContract()],
      days: [day('2026-03-10', 0), day('2026-03-11', 8)],
      failing: { hours: '1 journée(s) avec un nombre d’heures invalide.' },
    },
    {
      name: 'two contracts sharing an id',
      contracts: [makeContract(), makeContract({ start: '2026-04-01', end: '2026-04-30' })],
      days: [],
      failing: { ids: 'Des contrats utilisent le même identifiant.' },
    },
    {
      name: 'incomplete or inconsistent contracts',
      contracts: [
        makeContract({ id: 'a', agency: ' ' }),
        makeContract({ id: 'b', rate: 0 }),
        makeContract({ id: 'c', start: '2026-04-01' }),
        makeContract({ id: 'd', end: '' }),
        makeContract({ id: 'e', rate: 'abc' }),
        makeContract({ id: 'f', start: '2026-04-01', end: '2026-04-30' }),
      ],
      days: [],
      failing: { contracts: '5 contrat(s) incomplet(s) ou incohérent(s).' },
    },
    {
      name: 'a date saved twice, then a third time',
      contracts: [makeContract()],
      days: [day('2026-03-10', 4), day('2026-03-10', 4), day('2026-03-10', 4), day('2026-03-11', 4)],
      failing: { oneDate: '2 date(s) enregistrée(s) plusieurs fois.' },
    },
    {
      name: 'negative stored BVG settings',
      contracts: [
        makeContract({ paySettings: { bvgRate: -1 } }),
        makeContract({ id: 'c2', start: '2026-04-01', end: '2026-04-30', paySettings: { bvgCoord: '-2' } }),
      ],
      days: [],
      failing: { bvg: '2 contrat(s) avec paramètres BVG invalides.' },
    },
  ];
  for (const c of cases) {
    test(c.name, () => {
      useRecord(c.contracts, c.days);
      const r = run();
      const failing = r.checks.filter((x) => !x.ok).map((x) => NAMES[r.checks.indexOf(x)]);
      assert.deepEqual(failing, Object.keys(c.failing));
      for (const [key, detail] of Object.entries(c.failing)) assert.equal(r.byKey[key].detail, detail, key);
      const n = failing.length;
      assert.equal(r.errors, n);
      assert.equal(r.summary, `Diagnostic : ${n} problème(s) à corriger.`);
      c.after?.();
    });
  }

  test('overlapping contracts are a warning only', () => {
    useRecord(
      [makeContract(), makeContract({ id: 'c2', agency: 'Khronos', start: '2026-03-10', end: '2026-04-30' })],
      [day('2026-03-10', 8), day('2026-03-02', 8)],
    );
    const r = run();
    assert.equal(r.byKey.overlap.ok, false);
    assert.equal(r.byKey.overlap.detail, '1 journée(s) concernée(s) par plusieurs contrats.');
    assert.deepEqual([r.errors, r.warns], [0, 1]);
    assert.equal(r.summary, 'Diagnostic réussi : aucun problème bloquant · 1 avertissement(s).');
  });

  test('errors and a warning together', () => {
    useRecord(
      [makeContract(), makeContract({ id: 'c2', start: '2026-03-10', end: '2026-04-30' })],
      [day('2026-03-10', 30, '')],
    );
    const r = run();
    assert.deepEqual([r.errors, r.warns], [2, 1]);
    assert.equal(r.summary, 'Diagnostic : 2 problème(s) à corriger et 1 avertissement(s).');
  });

  test('details with the computation’s figures', () => {
    useRecord([makeContract({ start: '2026-02-01' })], [day('2026-03-02', 8), day('2026-02-27', 3)]);
    const r = run();
    assert.ok(r.checks.every((c) => c.ok));
    assert.equal(r.byKey.global.detail, `Heures 11 h · Brut ${formatCHF(390.5)} · BVG ${formatCHF(25.74)}.`);
    assert.equal(r.byKey.dashboard.detail, `mars 2026 : 8 h · ${formatCHF(284)} brut.`);
    assert.equal(r.byKey.payRef.detail, `259 h · 57 h sup · brut ${formatCHF(9631.31461)} · BVG ${formatCHF(606.06)}.`);
  });

  test('with the dashboard on a whole year, the month check still compares the selected month', () => {
    useRecord([makeContract()], [day('2026-03-02', 8)]);
    p.setDashboardPeriodMode('year');
    p.setDashboardYear('2025');
    const r = run();
    assert.equal(r.byKey.dashboard.ok, true);
    assert.equal(r.byKey.dashboard.detail, `mars 2026 : 8 h · ${formatCHF(284)} brut.`);
  });

  test('the diagnostic changes no saved data', () => {
    useRecord([makeContract(), makeContract()], [day('2026-03-10', 25, 'x')]);
    const before = JSON.stringify(data);
    run();
    assert.equal(JSON.stringify(data), before);
    assert.deepEqual(storageKeys(), []);
  });
});

/** @param {number} n */
function formatCHF(n) {
  return new Intl.NumberFormat('fr-CH', {
    style: 'currency',
    currency: 'CHF',
    minimumFractionDigits: 2,
    maximumFractionDigits: 2,
  }).format(n);
}

describe('texts', () => {
  test('diagText: language, French fallback, key fallback, every placeholder', () => {
    setAppLangValue('de');
    assert.equal(
      p.diagText('missingLink', { missing: 2, outside: 0 }),
      '2 ohne Vertrag, 0 ausserhalb der Vertragsperiode.',
    );
    assert.equal(p.diagText('weekDetail', { extra: 5 }), '50 Std. bei Schwelle 45 Std. → 5 Std. Überzeit.');
    setAppLangValue('it');
    assert.equal(p.diagText('statusWarn'), 'Da verificare');
    assert.equal(p.diagText('unknownKey'), 'unknownKey');
    assert.equal(p.diagText('{a} {a}', { a: 1 }), '1 1');
    assert.equal(run().summary, 'Diagnostica riuscita: nessun problema bloccante.');
  });

  test('diagNearly', () => {
    const cases = [
      [1, 1.015, undefined, true],
      [1, 1.03, undefined, false],
      [undefined, 0.01, undefined, true],
      ['5', 5.1, 0.15, true],
      [259, 259.002, 0.001, false],
    ];
    for (const [a, b, tol, expected] of cases) assert.equal(p.diagNearly(a, b, tol), expected, `${a} ${b} ${tol}`);
  });
});

describe('panel', () => {
  /** @type {Record<string, any>} */
  let elements;
  beforeEach(() => {
    elements = {
      'diagnostic-summary': { hidden: true, className: 'notice', textContent: '' },
      'diagnostic-results': { innerHTML: '' },
    };
    globalThis.document = /** @type {any} */ ({ getElementById: (id) => elements[id] ?? null });
  });
  afterEach(() => {
    delete globalThis.document;
  });

  const lines = () => elements['diagnostic-results'].innerHTML.split('<div class="diagnostic-line"').slice(1);

  test('success: summary shown in the success style, eleven passing lines', () => {
    runDiagnostic();
    const s = elements['diagnostic-summary'];
    assert.equal(s.hidden, false);
    assert.match(s.className, /success/);
    assert.equal(s.textContent, 'Diagnostic réussi : aucun problème bloquant.');
    assert.equal(lines().length, 11);
    assert.ok(lines().every((l) => l.includes('✅') && l.includes('#14805e') && l.includes('>OK<')));
    assert.ok(lines()[0].includes('<strong>Identifiants des contrats</strong>'));
  });

  test('a failed warning and a failed error', () => {
    useRecord(
      [makeContract(), makeContract({ id: 'c2', agency: 'Khronos', start: '2026-03-10' })],
      [day('2026-03-10', 0)],
    );
    runDiagnostic();
    assert.doesNotMatch(elements['diagnostic-summary'].className, /success/);
    const [hoursLine] = lines().filter((l) => l.includes('Heures valides'));
    assert.ok(hoursLine.includes('❌') && hoursLine.includes('#b64b4b') && hoursLine.includes('>Erreur<'));
    const overlapLine = lines()[10];
    assert.ok(overlapLine.includes('⚠️') && overlapLine.includes('#a06b18') && overlapLine.includes('>À vérifier<'));
  });

  test('missing elements are skipped', () => {
    elements = {};
    assert.doesNotThrow(() => runDiagnostic());
    delete globalThis.document;
    assert.equal(runDiagnostic().errors, 0);
    assert.equal(readKey('tavorin-v6-test-vierge'), null);
  });
});
