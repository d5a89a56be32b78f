// Contracts, their pay settings and the lookups of a date's or a day's
// contract over a contracts list.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  BVG_COORD_BY_YEAR,
  DEFAULT_SETTINGS,
  bvgCoordForYear,
  bvgCoordProposal,
  contractIndex,
  contractYearFromDate,
  defaultPaySettings,
  normalizedPaySettings,
} from '../../web/payroll/index.js';
import { near } from './fixtures.mjs';

/** Every setting at its default except bvgCoord, which depends on rate and year. */
const DEFAULTS_BUT_COORD = {
  limit: 45,
  ot: 25,
  bvgRate: 10,
  ahv: 5.3,
  alv: 1.1,
  nbu: 2.86,
  ktg: 0.4,
  vollzug: 0.4,
  holiday: 13.04,
  public: 2.77,
  thirteenth: 8.33,
};

const c = (id, start, end, over = {}) => ({ id, agency: `Agence ${id}`, start, end, rate: 35.5, ...over });

describe('automatic BVG coordination', () => {
  test('table by year, nothing outside it', () => {
    assert.deepEqual({ ...BVG_COORD_BY_YEAR }, { 2023: 11.75, 2024: 11.75, 2025: 12.1, 2026: 12.1 });
    const cases = [
      [2023, 11.75],
      ['2024', 11.75],
      [2025, 12.1],
      [2026, 12.1],
      [2022, undefined],
      [2027, undefined],
      ['x', undefined],
    ];
    for (const [year, expected] of cases) assert.equal(bvgCoordForYear(year), expected, String(year));
  });

  test('bvgCoordProposal: the table amount; past the table the last one, not verified; none before', () => {
    const cases = [
      [2023, { amount: 11.75, year: 2023, verified: true }],
      ['2026', { amount: 12.1, year: 2026, verified: true }],
      [2027, { amount: 12.1, year: 2026, verified: false }],
      [2031, { amount: 12.1, year: 2026, verified: false }],
      [2022, undefined],
      ['x', undefined],
      [undefined, undefined],
    ];
    for (const [year, expected] of cases) assert.deepEqual(bvgCoordProposal(year), expected, String(year));
  });

  test('year of a date, else the fallback year', () => {
    const cases = [
      ['2025-03-01', 2025],
      ['2027-01-05', 2027],
      ['', 2024],
      [undefined, 2024],
      ['abc', 2024],
      ['1900-01-01', 2024],
    ];
    for (const [date, expected] of cases) assert.equal(contractYearFromDate(date, 2024), expected, String(date));
  });

  test('defaultPaySettings', () => {
    const cases = [
      { name: 'rate 0 in 2026 (days without contract)', args: [0, 2026], coord: 12.1 },
      { name: 'rate 0 in 2024', args: [0, 2024], coord: 11.75 },
      // Past the table: the last table amount (2026), whatever the rate.
      { name: 'rate 0 past the table', args: [0, 2030], coord: 12.1 },
      { name: 'no rate', args: [undefined, 2030], coord: 12.1 },
      { name: 'non-number rate reads 35.50', args: ['x', 2031], coord: 12.1 },
      { name: 'rate 30 past the table', args: [30, 2030], coord: 12.1 },
      { name: 'rate 24 in 2027 (the first year past the table)', args: [24, 2027], coord: 12.1 },
      { name: 'rate 20 in 2027', args: [20, 2027], coord: 12.1 },
      // Before the table, and without a year: the rate − 23.40, never below 0.
      { name: 'no year', args: [30, undefined], coord: 6.6 },
      { name: 'rate 30 before the table', args: [30, 2022], coord: 6.6 },
      { name: 'rate 20 before the table, never below 0', args: [20, 2022], coord: 0 },
      { name: 'table year wins over the rate', args: [20, 2025], coord: 12.1 },
    ];
    for (const t of cases) {
      const s = defaultPaySettings(...t.args);
      // Exactly: the amount is stored and shown as prepared, so it is whole cents.
      assert.equal(s.bvgCoord, t.coord, t.name);
      assert.deepEqual({ ...s, bvgCoord: 0 }, { ...DEFAULTS_BUT_COORD, bvgCoord: 0 }, t.name);
    }
  });
});

describe('normalizedPaySettings', () => {
  test('stored values read leniently, the rest from the defaults', () => {
    const s = normalizedPaySettings(
      c('x', '2025-02-01', '2025-12-31', { paySettings: { ahv: '5.1', ktg: null, nbu: 'x' } }),
      2026,
    );
    assert.deepEqual(s, { ...DEFAULTS_BUT_COORD, ahv: 5.1, ktg: 0, nbu: 2.86, bvgCoord: 12.1 });
  });

  test('contracts starting in 2027 take the last table amount, whatever their rate', () => {
    near(normalizedPaySettings(c('a', '2027-01-05', '2027-06-30', { rate: 35.5 }), 2026).bvgCoord, 12.1, '35.50');
    near(normalizedPaySettings(c('b', '2027-01-05', '2027-06-30', { rate: 20 }), 2026).bvgCoord, 12.1, '20.00');
    near(normalizedPaySettings(c('b', '2027-01-05', '2027-06-30', { rate: 24 }), 2026).bvgCoord, 12.1, '24.00');
  });

  test('an amount a contract stores is kept, also one made by the earlier rate − 23.40', () => {
    const stored = c('g', '2027-01-05', '2027-06-30', { rate: 24, paySettings: { bvgCoord: 0.6 } });
    near(normalizedPaySettings(stored, 2026).bvgCoord, 0.6, 'stored 0.60');
  });

  test('reading rule cases', () => {
    const cases = [
      { name: 'true reads 1', stored: { limit: true }, expect: { limit: 1 } },
      { name: 'empty text reads 0', stored: { ot: '' }, expect: { ot: 0 } },
      { name: 'negative passes unchanged', stored: { bvgRate: -3 }, expect: { bvgRate: -3 } },
      { name: 'decimal comma is not a number', stored: { ahv: '5,3' }, expect: { ahv: 5.3 } },
      { name: 'an object is not a number', stored: { alv: { v: 1 } }, expect: { alv: 1.1 } },
      { name: 'stored coordination wins', stored: { bvgCoord: 9 }, expect: { bvgCoord: 9 } },
    ];
    for (const t of cases) {
      const s = normalizedPaySettings(c('x', '2026-01-01', '2026-12-31', { paySettings: t.stored }), 2026);
      for (const [k, v] of Object.entries(t.expect)) assert.equal(s[k], v, t.name);
    }
    const extra = normalizedPaySettings(c('x', '2026-01-01', '2026-12-31', { paySettings: { foo: 1 } }), 2026);
    assert.equal('foo' in extra, false);
  });

  test('never fails: no settings, no contract, a start that is not a date', () => {
    assert.deepEqual(normalizedPaySettings(undefined, 2024), { ...DEFAULTS_BUT_COORD, bvgCoord: 11.75 });
    assert.deepEqual(normalizedPaySettings({ rate: 35.5 }, 2024), { ...DEFAULTS_BUT_COORD, bvgCoord: 11.75 });
    near(
      normalizedPaySettings({ rate: 30, start: 'soon' }, 2024).bvgCoord,
      11.75,
      'start not a date reads as the fallback year',
    );
    assert.equal(DEFAULT_SETTINGS.bvgBasis, 23.4);
  });
});

describe('contract lookups', () => {
  test('covering(date) includes both ends, in list order; coverage counts them', () => {
    const a = c('a', '2026-03-01', '2026-03-10');
    const b = c('b', '2026-03-10', '2026-03-20');
    const index = contractIndex([a, b]);
    assert.deepEqual(index.covering('2026-03-01'), [a]);
    assert.deepEqual(index.covering('2026-03-10'), [a, b]);
    assert.deepEqual(index.covering('2026-03-20'), [b]);
    assert.deepEqual(index.covering('2026-03-21'), []);
    assert.deepEqual(index.coverage('2026-03-10'), { count: 2, first: a });
    assert.deepEqual(index.coverage('2026-03-21'), { count: 0, first: null });
  });

  test('byId gives the first match or nothing', () => {
    const a = c('a', '2026-01-01', '2026-01-31');
    const a2 = c('a', '2026-02-01', '2026-02-28');
    const index = contractIndex([a, a2]);
    assert.equal(index.byId('a'), a);
    assert.equal(index.byId('zz'), null);
    assert.equal(index.byId(''), null);
  });

  test('a numeric id of an old backup and the same id as text name one contract', () => {
    const old = c(17, '2026-03-01', '2026-03-31');
    const index = contractIndex([old, c('b', '2026-03-01', '2026-03-31')]);
    assert.equal(index.byId('17'), old);
    assert.equal(index.forDay({ date: '2026-03-10', contractId: '17' }), old);
  });

  test('a list that is not a list, and entries that are not records, hold no contract', () => {
    const a = c('a', '2026-03-01', '2026-03-31');
    assert.deepEqual(contractIndex(undefined).contracts, []);
    assert.deepEqual(contractIndex({ a }).contracts, []);
    const index = contractIndex([null, 'x', a, 7]);
    assert.deepEqual(index.contracts, [a]);
    assert.deepEqual(index.covering('2026-03-10'), [a]);
  });

  test('forDay', () => {
    const old = c('old', '2026-01-01', '2026-02-28');
    const a = c('a', '2026-03-01', '2026-03-31');
    const b = c('b', '2026-03-05', '2026-03-15');
    const index = contractIndex([old, a, b]);
    const cases = [
      {
        name: 'a chosen contract whose dates no longer cover the day',
        day: { date: '2026-03-20', contractId: 'old' },
        expect: old,
      },
      { name: 'the single covering contract', day: { date: '2026-03-20', contractId: '' }, expect: a },
      {
        name: 'an unknown id falls back to the single covering contract',
        day: { date: '2026-03-20', contractId: 'gone' },
        expect: a,
      },
      {
        name: 'two covering contracts and no valid choice',
        day: { date: '2026-03-10', contractId: 'gone' },
        expect: null,
      },
      { name: 'a valid choice among two', day: { date: '2026-03-10', contractId: 'b' }, expect: b },
      { name: 'no covering contract', day: { date: '2026-05-01' }, expect: null },
      { name: 'an empty id chooses nothing', day: { date: '2026-03-10', contractId: '' }, expect: null },
    ];
    for (const t of cases) assert.equal(index.forDay(t.day), t.expect, t.name);
  });
});
