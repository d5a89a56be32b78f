// The built-in diagnostic: the eleven checks on a record and the two fixed
// regression cases. The engine gives keys and raw values; the view words them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as p from '../../web/payroll/index.js';
import { near, DIAGNOSTIC_KEYS as KEYS, DIAGNOSTIC_CASES, diagContract, diagDay, engineContext } from './fixtures.mjs';

/** @param {{ contracts?: unknown[], days?: unknown[] }} parts */
function record({ contracts = [], days = [] } = {}) {
  return { contracts, days, payment: { holiday: 'held', thirteenth: 'held' } };
}

/** The checks of a record for March 2026, by key (the order being fixed). */
function run(rec = record(), month = '2026-03') {
  const result = p.diagnosticChecks(rec, month, { prefsFor: () => null, year: 2026 });
  assert.deepEqual(
    result.checks.map((c) => c.key),
    KEYS,
  );
  return { ...result, byKey: Object.fromEntries(result.checks.map((c) => [c.key, c])) };
}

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
    assert.deepEqual(r.byKey.contracts.detail, { key: 'checkedContracts', values: { n: 0 } });
    assert.deepEqual(r.byKey.weekOT.detail, { key: 'weekDetail', values: { extra: 5 } });
    assert.equal(r.byKey.overlap.level, 'warn');
    assert.ok(r.checks.filter((c) => c !== r.byKey.overlap).every((c) => c.level === 'error'));
  });

  for (const c of DIAGNOSTIC_CASES) {
    test(c.name, () => {
      const rec = record(c);
      const r = run(rec);
      const failing = r.checks.filter((x) => !x.ok).map((x) => x.key);
      assert.deepEqual(failing, Object.keys(c.failing));
      for (const [key, { key: detail, values }] of Object.entries(c.failing)) {
        assert.deepEqual(r.byKey[key].detail, { key: detail, values }, key);
      }
      assert.equal(r.errors, failing.length);
      assert.equal(r.warns, 0);
      if (c.rowContract) {
        assert.equal(p.computeDays(rec.days, engineContext({ contracts: rec.contracts })).rows[0].contract?.id, c.rowContract);
      }
    });
  }

  test('overlapping contracts are a warning only', () => {
    const r = run(
      record({
        contracts: [diagContract(), diagContract({ id: 'c2', agency: 'Khronos', start: '2026-03-10', end: '2026-04-30' })],
        days: [diagDay('2026-03-10', 8), diagDay('2026-03-02', 8)],
      }),
    );
    assert.equal(r.byKey.overlap.ok, false);
    assert.deepEqual(r.byKey.overlap.detail, { key: 'conflicts', values: { n: 1 } });
    assert.deepEqual([r.errors, r.warns], [0, 1]);
  });

  test('errors and a warning together', () => {
    const r = run(
      record({
        contracts: [diagContract(), diagContract({ id: 'c2', start: '2026-03-10', end: '2026-04-30' })],
        days: [diagDay('2026-03-10', 30, '')],
      }),
    );
    assert.deepEqual([r.errors, r.warns], [2, 1]);
  });

  test('details with the computation’s figures', () => {
    const r = run(
      record({
        contracts: [diagContract({ start: '2026-02-01', end: '2026-06-30' })],
        days: [diagDay('2026-03-02', 8), diagDay('2026-02-27', 3)],
      }),
    );
    assert.ok(r.checks.every((c) => c.ok));
    const { global, dashboard, payRef } = r.byKey;
    assert.equal(global.detail.key, 'globalDetail');
    near(Number(global.detail.values.hours), 11, 'hours');
    near(Number(global.detail.values.gross), 390.5, 'gross');
    near(Number(global.detail.values.bvg), 25.74, 'bvg');
    assert.deepEqual(dashboard.detail, { key: 'dashboardDetail', values: { month: '2026-03', hours: 8, gross: 284 } });
    assert.equal(payRef.detail.key, 'payRefDetail');
    near(Number(payRef.detail.values.gross), 9631.31461, 'reference gross');
    near(Number(payRef.detail.values.bvg), 606.06, 'reference bvg');
  });

  test('the month check compares the month it is given', () => {
    const rec = record({ contracts: [diagContract()], days: [diagDay('2026-03-02', 8)] });
    assert.deepEqual(run(rec, '2026-03').byKey.dashboard.detail.values, { month: '2026-03', hours: 8, gross: 284 });
    assert.deepEqual(run(rec, '2026-04').byKey.dashboard.detail.values, { month: '2026-04', hours: 0, gross: 0 });
  });

  test('the pension preferences and the fallback year reach the computations', () => {
    // A start without a year takes the given year's coordination amount.
    const rec = record({ contracts: [diagContract({ start: 'x' })], days: [diagDay('2026-03-02', 8)] });
    /** @param {object} context */
    const bvg = (context) =>
      Number(p.diagnosticChecks(rec, '2026-03', context).checks.find((c) => c.key === 'global').detail.values.bvg);
    near(bvg({ prefsFor: () => null, year: 2024 }), 8 * (35.5 - 11.75) * 0.1, '2024');
    near(bvg({ prefsFor: () => null, year: 2030 }), 8 * 23.4 * 0.1, '2030');
    const asked = [];
    near(bvg({ prefsFor: (c) => (asked.push(c), { subject: 'no' }), year: 2024 }), 0, 'not subject');
    assert.ok(asked.length > 0 && asked.every((c) => c === rec.contracts[0]));
  });

  test('the diagnostic changes nothing of the record', () => {
    const rec = record({ contracts: [diagContract(), diagContract()], days: [diagDay('2026-03-10', 25, 'x')] });
    const before = JSON.stringify(rec);
    run(rec);
    assert.equal(JSON.stringify(rec), before);
  });

  test('a record without lists, or with odd entries, is checked without failing', () => {
    const r = run({ contracts: 'x', days: undefined });
    assert.deepEqual([r.errors, r.warns], [0, 0]);
    const odd = run(record({ contracts: [null], days: [null] }));
    assert.deepEqual(
      odd.checks.filter((c) => !c.ok).map((c) => c.key),
      ['contracts', 'hours', 'link'],
    );
  });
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
