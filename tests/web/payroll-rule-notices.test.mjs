// What the views tell about the pension rules: a contract whose start year has no
// coordination amount in the table (the estimate in use), and a short mission with the
// automatic pension choice, whose first 13 weeks carry no BVG.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as p from '../../web/payroll/index.js';

/** A contract as the guided setup or an older version stores it: no coordination typed. */
const contract = (over = {}) => ({ id: 'k1', agency: 'Baumont AG', start: '2027-01-04', end: '2027-06-30', rate: 30, ...over });

describe('bvgCoordGap: the coordination amount the computation uses when the table has none', () => {
  const cases = [
    // [name, contract, prefs, fallback year, expected]
    ['2027 at 30.00 without a stored amount: the last table amount', contract(), null, 2026, { year: 2027, amount: 12.1 }],
    ['2027 with the amount an earlier version stored (rate − 23.40)', contract({ rate: 24, paySettings: { bvgCoord: 0.6 } }), null, 2026, { year: 2027, amount: 0.6 }],
    ['2027 with the amount the form stored', contract({ paySettings: { bvgCoord: 12.1 } }), null, 2026, { year: 2027, amount: 12.1 }],
    ['2022, before the table', contract({ start: '2022-05-02', rate: 40 }), null, 2026, { year: 2022, amount: 16.6 }],
    ['a start without a year takes the current year', contract({ start: '' }), null, 2027, { year: 2027, amount: 12.1 }],
    ['exception mode without its own coordination', contract(), { mode: 'exception', coordException: false }, 2026, { year: 2027, amount: 12.1 }],
    ['2026 has a table amount', contract({ start: '2026-12-31' }), null, 2026, null],
    ['2023 has a table amount', contract({ start: '2023-01-01' }), null, 2026, null],
    ['not subject to BVG', contract(), { subject: 'no' }, 2026, null],
    ['amount typed with the form exception box', contract({ bvgCoordManual: true, paySettings: { bvgCoord: 12 } }), null, 2026, null],
    ['amount typed in the dialog exception mode', contract(), { mode: 'exception', coordException: true, coord: '12.10' }, 2026, null],
    ['not a contract', null, null, 2026, null],
  ];
  for (const [name, c, prefs, year, expected] of cases) {
    test(name, () => assert.deepEqual(p.bvgCoordGap(c, prefs, year), expected));
  }

  test('the amount is the one the computation deducts with', () => {
    const c = contract();
    const gap = p.bvgCoordGap(c, null, 2026);
    const { rows } = p.computeDays([{ date: '2027-01-04', hours: 8, contractId: 'k1' }], {
      contracts: [c],
      payment: { holiday: 'paid', thirteenth: 'paid' },
      prefsFor: () => null,
      year: 2026,
    });
    assert.ok(gap && Math.abs(rows[0].paySettings.bvgCoord - gap.amount) < 0.005);
    assert.ok(Math.abs(rows[0].bvgBasisHourly - (30 - 12.1)) < 1e-9);
  });
});

describe('shortMissionBvg: the first day BVG is due on a mission planned for three months or less', () => {
  const cases = [
    // [start, end, prefs, expected] — the 14th week begins 13 × 7 days after the start.
    ['2026-03-01', '2026-05-31', null, '2026-05-31'],
    ['2026-03-01', '2026-06-01', null, null],
    ['2026-03-15', '2026-06-14', null, '2026-06-14'],
    ['2026-03-15', '2026-06-15', null, null],
    ['2026-11-30', '2027-02-27', null, '2027-03-01'],
    ['2026-11-30', '2027-02-28', null, null],
    ['2026-03-01', '2026-03-01', { subject: 'yes', mode: 'auto' }, '2026-05-31'],
    ['2026-12-21', '2027-01-15', null, '2027-03-22'],
    ['2026-03-01', '', null, null],
    ['2026-03-01', '2026-02-27', null, null],
    ['2026-03-01', '2026-02-30', null, null],
    ['2026-03-01', '2026-04-30', { subject: 'no' }, null],
    ['2026-03-01', '2026-04-30', { subject: 'yes', mode: 'exception' }, null],
  ];
  for (const [start, end, prefs, expected] of cases) {
    test(`${start} → ${end || '(open)'} ${prefs ? JSON.stringify(prefs) : 'no preferences'}: ${expected}`, () => {
      assert.equal(p.shortMissionBvg(contract({ start, end }), prefs), expected);
    });
  }
});

describe('computeDays: no BVG in the first 13 weeks of a short mission with the automatic choice', () => {
  // A mission of 1 March to 31 May 2026 (three months): the 14th week begins on Sunday 31 May.
  const short = contract({ start: '2026-03-01', end: '2026-05-31', rate: 35.5, paySettings: { bvgCoord: 12.1, bvgRate: 10 } });
  const day = (date, hours = 8) => ({ date, hours, contractId: 'k1' });
  const run = (c, days, prefs = null) =>
    p.computeDays(days, { contracts: [c], payment: { holiday: 'paid', thirteenth: 'paid' }, prefsFor: () => prefs, year: 2026 });
  const cases = [
    // [name, contract, date, prefs, expected bvg of an 8 h day]
    ['first day', short, '2026-03-01', null, 0],
    ['last day of week 13', short, '2026-05-30', null, 0],
    ['first day of week 14', short, '2026-05-31', null, 18.72],
    ['a day after the planned end, the mission going on', short, '2026-06-10', null, 18.72],
    ['exception mode: the worker’s own conditions, from the first day', short, '2026-03-01', { mode: 'exception' }, 18.72],
    ['not subject: never', short, '2026-05-31', { subject: 'no' }, 0],
    ['a mission planned over three months: from the first day', contract({ start: '2026-03-01', end: '2026-06-01', rate: 35.5, paySettings: { bvgCoord: 12.1, bvgRate: 10 } }), '2026-03-01', null, 18.72],
    ['an open end: from the first day', contract({ start: '2026-03-01', end: '', rate: 35.5, paySettings: { bvgCoord: 12.1, bvgRate: 10 } }), '2026-03-02', null, 18.72],
  ];
  for (const [name, c, date, prefs, bvg] of cases) {
    test(name, () => {
      const { rows } = run(c, [day(date)], prefs);
      assert.ok(Math.abs(rows[0].bvg - bvg) < 1e-9, `bvg ${rows[0].bvg}`);
      assert.ok(Math.abs(rows[0].bvgBasis - (bvg ? 187.2 : 0)) < 1e-9, `basis ${rows[0].bvgBasis}`);
    });
  }

  test('only BVG changes: the other deductions and the shares are those of any day', () => {
    const { rows, sum } = run(short, [day('2026-05-29'), day('2026-05-31')]);
    // The 8 h day of the worked example, once without and once with BVG.
    assert.ok(Math.abs(rows[0].deduction - (47.2904 - 18.72)) < 1e-9);
    assert.ok(Math.abs(rows[1].deduction - 47.2904) < 1e-9);
    assert.ok(Math.abs(sum.bvg - 18.72) < 1e-9);
    assert.ok(Math.abs(sum.gross - 568) < 1e-9);
    assert.deepEqual([rows[0].lppSubject, rows[0].lppMode, rows[0].paySettings.bvgRate], ['yes', 'auto', 10]);
  });
});

describe('diagnostic: one warning per contract with an estimated coordination amount', () => {
  const run = (contracts, prefsFor = () => null) =>
    p.diagnosticChecks({ contracts, days: [], payment: { holiday: 'held', thirteenth: 'held' } }, '2027-01', { prefsFor, year: 2027 });

  test('each such contract is listed with its agency, start, year and amount, as a warning', () => {
    const r = run([
      contract(),
      contract({ id: 'k2', agency: 'Khronos', start: '2026-02-02', end: '2026-03-31' }),
      contract({ id: 'k3', agency: 'Temporis', start: '2027-03-01', rate: 35.5, paySettings: { bvgCoord: 12.1 } }),
    ]);
    const gaps = r.checks.filter((c) => c.key === 'coordGap');
    assert.deepEqual(
      gaps.map((c) => [c.ok, c.level, c.detail]),
      [
        [false, 'warn', { key: 'coordGapDetail', values: { agency: 'Baumont AG', start: '2027-01-04', year: 2027, amount: 12.1 } }],
        [false, 'warn', { key: 'coordGapDetail', values: { agency: 'Temporis', start: '2027-03-01', year: 2027, amount: 12.1 } }],
      ],
    );
    assert.equal(r.errors, 0);
    assert.equal(r.warns, 2);
  });

  test('a contract not subject to BVG is not listed', () => {
    const r = run([contract()], () => ({ subject: 'no' }));
    assert.equal(r.checks.filter((c) => c.key === 'coordGap').length, 0);
    assert.equal(r.warns, 0);
  });
});
