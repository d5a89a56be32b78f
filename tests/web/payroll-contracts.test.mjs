// Contracts, their pay settings and the lookups of a date's or a day's contract.
import { describe, test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, useStorage } from '../../web/store/storage.js';
import { defaultData, defaults, setData } from '../../web/store/store.js';
import { setClock } from '../../web/payroll/clock.js';
import { euro } from '../../web/ui/format.js';
import {
  BVG_COORD_BY_YEAR,
  bvgCoordForYear,
  contract,
  contractById,
  contractForDay,
  contractOptions,
  contractYearFromDate,
  defaultPaySettings,
  newId,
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

const setYear = (year) => setClock(() => new Date(year, 5, 15, 12));

function withContracts(contracts) {
  const record = defaultData();
  record.contracts = contracts;
  setData(record);
}

const c = (id, start, end, over = {}) => ({ id, agency: `Agence ${id}`, start, end, rate: 35.5, ...over });

beforeEach(() => {
  useStorage(memoryStorage());
  setYear(2026);
  withContracts([]);
});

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

  test('year of a date, else the current year', () => {
    setYear(2024);
    const cases = [
      ['2025-03-01', 2025],
      ['2027-01-05', 2027],
      ['', 2024],
      [undefined, 2024],
      ['abc', 2024],
      ['1900-01-01', 2024],
    ];
    for (const [date, expected] of cases) assert.equal(contractYearFromDate(date), expected, String(date));
  });

  test('defaultPaySettings', () => {
    const cases = [
      { name: 'rate 0 in 2026 (days without contract)', clock: 2026, args: [0], coord: 12.1 },
      { name: 'rate 0 in 2024', clock: 2024, args: [0], coord: 11.75 },
      { name: 'rate 0 outside the table falls back to 35.50 − 23.40', clock: 2030, args: [0], coord: 12.1 },
      { name: 'no arguments', clock: 2030, args: [], coord: 12.1 },
      { name: 'non-number rate reads 35.50', clock: 2030, args: ['x', 2031], coord: 12.1 },
      { name: 'rate 30 outside the table', clock: 2026, args: [30, 2030], coord: 6.6 },
      { name: 'rate 20 never below 0', clock: 2026, args: [20, 2027], coord: 0 },
      { name: 'table year wins over the rate', clock: 2030, args: [20, 2025], coord: 12.1 },
    ];
    for (const t of cases) {
      setYear(t.clock);
      const s = defaultPaySettings(...t.args);
      near(s.bvgCoord, t.coord, t.name);
      assert.deepEqual({ ...s, bvgCoord: 0 }, { ...DEFAULTS_BUT_COORD, bvgCoord: 0 }, t.name);
    }
  });
});

describe('normalizedPaySettings', () => {
  test('stored values read leniently, the rest from the defaults', () => {
    const s = normalizedPaySettings(
      c('x', '2025-02-01', '2025-12-31', { paySettings: { ahv: '5.1', ktg: null, nbu: 'x' } }),
    );
    assert.deepEqual(s, { ...DEFAULTS_BUT_COORD, ahv: 5.1, ktg: 0, nbu: 2.86, bvgCoord: 12.1 });
  });

  test('contracts starting in 2027 have no table amount', () => {
    near(normalizedPaySettings(c('a', '2027-01-05', '2027-06-30', { rate: 35.5 })).bvgCoord, 12.1, '35.50');
    near(normalizedPaySettings(c('b', '2027-01-05', '2027-06-30', { rate: 20 })).bvgCoord, 0, '20.00');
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
      const s = normalizedPaySettings(c('x', '2026-01-01', '2026-12-31', { paySettings: t.stored }));
      for (const [k, v] of Object.entries(t.expect)) assert.equal(s[k], v, t.name);
    }
    const extra = normalizedPaySettings(c('x', '2026-01-01', '2026-12-31', { paySettings: { foo: 1 } }));
    assert.equal('foo' in extra, false);
  });

  test('never fails: no settings, no contract, a start that is not a date', () => {
    setYear(2024);
    assert.deepEqual(normalizedPaySettings(undefined), { ...DEFAULTS_BUT_COORD, bvgCoord: 11.75 });
    assert.deepEqual(normalizedPaySettings({ rate: 35.5 }), { ...DEFAULTS_BUT_COORD, bvgCoord: 11.75 });
    near(
      normalizedPaySettings({ rate: 30, start: 'soon' }).bvgCoord,
      11.75,
      'start not a date reads as the current year',
    );
    assert.equal(defaults.bvgBasis, 23.4);
  });
});

describe('contract lookups', () => {
  test('contract(date) includes both ends, in list order', () => {
    const a = c('a', '2026-03-01', '2026-03-10');
    const b = c('b', '2026-03-10', '2026-03-20');
    withContracts([a, b]);
    assert.deepEqual(contract('2026-03-01'), [a]);
    assert.deepEqual(contract('2026-03-10'), [a, b]);
    assert.deepEqual(contract('2026-03-20'), [b]);
    assert.deepEqual(contract('2026-03-21'), []);
  });

  test('contractById gives the first match or nothing', () => {
    const a = c('a', '2026-01-01', '2026-01-31');
    const a2 = c('a', '2026-02-01', '2026-02-28');
    withContracts([a, a2]);
    assert.equal(contractById('a'), a);
    assert.equal(contractById('zz'), null);
    assert.equal(contractById(''), null);
  });

  test('a numeric id of an old backup and the same id as text name one contract', () => {
    const old = c(17, '2026-03-01', '2026-03-31');
    withContracts([old, c('b', '2026-03-01', '2026-03-31')]);
    assert.equal(contractById('17'), old);
    assert.equal(contractForDay({ date: '2026-03-10', contractId: '17' }), old);
    assert.equal(contractOptions('2026-03-10', '17')[1].selected, true);
  });

  test('contractForDay', () => {
    const old = c('old', '2026-01-01', '2026-02-28');
    const a = c('a', '2026-03-01', '2026-03-31');
    const b = c('b', '2026-03-05', '2026-03-15');
    withContracts([old, a, b]);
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
    for (const t of cases) assert.equal(contractForDay(t.day), t.expect, t.name);
  });

  test('contractOptions', () => {
    assert.deepEqual(contractOptions('2026-03-10', ''), [
      { value: '', label: 'Créez d’abord un contrat', selected: false },
    ]);
    withContracts([c('a', '2026-01-01', '2026-02-28'), c('b', '2026-02-01', '2026-02-28')]);
    assert.deepEqual(contractOptions('2026-03-10', ''), [
      { value: '', label: 'Aucun contrat valide pour cette date', selected: false },
    ]);
    const a = c('a', '2026-03-01', '2026-03-31', { agency: 'Baumont AG', rate: 35.5 });
    const b = c('b', '2026-03-05', '2026-03-15', { agency: 'Khronos', rate: 28 });
    withContracts([a, c('x', '2025-01-01', '2025-12-31'), b]);
    assert.deepEqual(contractOptions('2026-03-10', 'b'), [
      { value: '', label: 'Choisir le contrat…', selected: false },
      { value: 'a', label: `Baumont AG · ${euro(35.5)}/h`, selected: false },
      { value: 'b', label: `Khronos · ${euro(28)}/h`, selected: true },
    ]);
  });
});

test('new identifiers: the time in milliseconds, then hexadecimal digits', () => {
  setClock(() => new Date(1767225600000));
  const id = newId();
  assert.match(id, /^1767225600000[0-9a-f]*$/);
  assert.notEqual(newId(), id);
});
