// The engine applied to the page's record: the stored pension preferences,
// the current year as the fallback year, the record's contract lookups, the
// per-render compute scope and new identifiers from the clock.
import { describe, test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, useStorage, writeKey } from '../../web/store/storage.js';
import { defaultData, setData } from '../../web/store/store.js';
import { newId, setClock } from '../../web/app/clock.js';
import { setSalaryMonth } from '../../web/app/view-state.js';
import * as app from '../../web/app/figures.js';
import { near, SETTINGS_2026 as SETTINGS } from './fixtures.mjs';

const KEY = 'tavorin-lpp-contract-v1:baumont%20ag|2026-01-05';
const baumont = (over = {}) => ({
  id: 'c1',
  agency: 'Baumont AG',
  start: '2026-01-05',
  end: '2026-12-31',
  rate: 35.5,
  paySettings: { ...SETTINGS },
  ...over,
});

function useRecord({ contracts = [], days = [] } = {}) {
  const record = defaultData();
  record.contracts = contracts;
  record.days = days;
  setData(record);
  return record;
}

const setYear = (year) => setClock(() => new Date(year, 5, 15, 12));

/** @type {ReturnType<typeof memoryStorage>} */
let storage;
beforeEach(() => {
  storage = memoryStorage();
  useStorage(storage);
  setClock(() => new Date(2026, 4, 15, 12));
  useRecord();
});

describe('reading the stored pension preferences', () => {
  test('stored under the agency (trimmed, lower-cased, encoded) and the start', () => {
    writeKey(KEY, JSON.stringify({ subject: 'no' }));
    assert.deepEqual(app.lppPreferencesForContract(baumont()), { subject: 'no' });
  });

  test('only a JSON object that is not a list counts', () => {
    const cases = [
      ['a list', '[{"subject":"no"}]'],
      ['a number', '42'],
      ['null', 'null'],
      ['a text', '"no"'],
      ['invalid JSON', '{subject:'],
    ];
    for (const [name, text] of cases) {
      writeKey(KEY, text);
      assert.equal(app.lppPreferencesForContract(baumont()), null, name);
    }
    storage.removeItem(KEY);
    assert.equal(app.lppPreferencesForContract(baumont()), null, 'nothing stored');
  });

  test('no agency or no start means no preferences', () => {
    writeKey('tavorin-lpp-contract-v1:|2026-01-05', '{"subject":"no"}');
    writeKey('tavorin-lpp-contract-v1:baumont%20ag|', '{"subject":"no"}');
    assert.equal(app.lppPreferencesForContract(baumont({ agency: '  ' })), null);
    assert.equal(app.lppPreferencesForContract(baumont({ start: '' })), null);
    assert.equal(app.lppPreferencesForContract(null), null);
  });

  test('agencies differing only in case and surrounding spaces share one entry', () => {
    writeKey(KEY, JSON.stringify({ subject: 'yes', mode: 'exception', rate: '7' }));
    const a = baumont();
    const b = baumont({ id: 'c2', agency: '  BAUMONT ag ' });
    assert.deepEqual(app.lppPreferencesForContract(b), app.lppPreferencesForContract(a));
    assert.equal(app.lppDaySettings(b, SETTINGS).rate, 7);
  });

  test('the record’s computation applies the stored preferences', () => {
    writeKey(KEY, JSON.stringify({ subject: 'no', mode: 'exception', rate: '8', coordException: true, coord: '5' }));
    useRecord({ contracts: [baumont()], days: [{ date: '2026-03-02', hours: 8, contractId: 'c1' }] });
    const r = app.compute().rows[0];
    near(r.bvg, 0, 'bvg');
    near(r.deduction, 28.5704, 'deduction');
    near(r.net, 255.4296, 'net');
    assert.equal(r.lppSubject, 'no');
  });

  test('a computation reads each contract’s preferences once, not once per day', () => {
    writeKey(KEY, JSON.stringify({ mode: 'exception', rate: '8' }));
    let reads = 0;
    const counting = {
      ...storage,
      getItem: (k) => (k.startsWith('tavorin-lpp-contract-v1:') && reads++, storage.getItem(k)),
    };
    Object.defineProperty(counting, 'length', { get: () => storage.length });
    useStorage(counting);
    useRecord({
      contracts: [baumont(), baumont({ id: 'c2', agency: 'Khronos' })],
      days: Array.from({ length: 20 }, (_, i) => ({
        date: `2026-03-${String(i + 1).padStart(2, '0')}`,
        hours: 8,
        contractId: i % 2 ? 'c1' : 'c2',
      })),
    });
    const { sum } = app.compute();
    assert.equal(reads, 2);
    near(sum.bvg, 10 * 8 * 23.4 * 0.08 + 10 * 8 * 23.4 * 0.1, 'both contracts with their own rule');
  });
});

describe('the current year as the fallback year', () => {
  test('year of a date, else the current year', () => {
    setYear(2024);
    const cases = [
      ['2025-03-01', 2025],
      ['', 2024],
      [undefined, 2024],
      ['1900-01-01', 2024],
    ];
    for (const [date, expected] of cases) assert.equal(app.contractYearFromDate(date), expected, String(date));
  });

  test('default settings take the current year unless one is given', () => {
    const cases = [
      { name: 'rate 0 in 2026 (days without contract)', clock: 2026, args: [0], coord: 12.1 },
      { name: 'rate 0 in 2024', clock: 2024, args: [0], coord: 11.75 },
      { name: 'no arguments outside the table', clock: 2030, args: [], coord: 12.1 },
      { name: 'a given year wins over the clock', clock: 2030, args: [20, 2025], coord: 12.1 },
      { name: 'a given year past the table', clock: 2024, args: [30, 2030], coord: 12.1 },
      { name: 'a given year before the table', clock: 2024, args: [30, 2022], coord: 6.6 },
    ];
    for (const t of cases) {
      setYear(t.clock);
      near(app.defaultPaySettings(...t.args).bvgCoord, t.coord, t.name);
    }
  });

  test('a contract whose start is not a date reads as the current year', () => {
    setYear(2024);
    near(app.normalizedPaySettings(undefined).bvgCoord, 11.75, 'no contract');
    near(app.normalizedPaySettings({ rate: 30, start: 'soon' }).bvgCoord, 11.75, 'start not a date');
    near(app.normalizedPaySettings({ rate: 30, start: '2030-01-01' }).bvgCoord, 12.1, 'start year past the table');
    near(app.normalizedPaySettings({ rate: 30, start: '2022-01-01' }).bvgCoord, 6.6, 'start year before the table');
    // The computation of the record takes the same year.
    useRecord({
      contracts: [baumont({ start: 'soon', paySettings: undefined })],
      days: [{ date: '2026-03-02', hours: 8, contractId: 'c1' }],
    });
    near(app.compute().rows[0].bvgBasisHourly, 35.5 - 11.75, 'BVG basis per hour in 2024');
  });
});

test('the lookups read the record’s current contracts', () => {
  const a = baumont({ id: 'a', start: '2026-03-01', end: '2026-03-10' });
  const b = baumont({ id: 'b', start: '2026-03-10', end: '2026-03-20' });
  useRecord({ contracts: [a, b] });
  assert.deepEqual(app.contractsOn('2026-03-10'), [a, b]);
  assert.equal(app.contractById('b'), b);
  assert.equal(app.contractForDay({ date: '2026-03-05', contractId: '' }), a);
  assert.equal(app.contractForDay({ date: '2026-03-10', contractId: '' }), null);
  useRecord({ contracts: [b] });
  assert.equal(app.contractById('a'), null);
  assert.equal(app.contractForDay({ date: '2026-03-10', contractId: '' }), b);
});

test('a compute scope shares each period within it and nothing beyond it', () => {
  const record = (hours) => {
    const d = defaultData();
    d.contracts = [{ id: 'a', agency: 'A', start: '2026-01-01', end: '2026-12-31', rate: 35.5 }];
    d.days = [{ date: '2026-09-07', hours, contractId: 'a' }];
    return d;
  };
  setData(record(8));
  assert.notEqual(app.compute(), app.compute(), 'outside a scope every call computes anew');
  app.withComputeScope(() => {
    const all = app.compute();
    assert.equal(app.compute(), all);
    assert.equal(app.computeMonth('2026-09'), app.computeMonth('2026-09'));
    assert.notEqual(app.computeMonth('2026-09'), app.computeMonth('2026-10'));
    setSalaryMonth('');
    assert.equal(app.computeSalary(), all.sum, 'the all-periods salary is the all-days computation');
    assert.equal(app.reserveStats().holidayEarned, all.sum.holiday);
    app.withComputeScope(() => assert.equal(app.compute(), all, 'a nested scope joins the outer one'));
  });
  const first = app.withComputeScope(() => app.compute().sum.hours);
  setData(record(10));
  assert.equal(first, 8);
  assert.equal(app.withComputeScope(() => app.compute().sum.hours), 10, 'the next scope sees the changed record');
});

test('new identifiers: the time in milliseconds, then hexadecimal digits', () => {
  setClock(() => new Date(1767225600000));
  const id = newId();
  assert.match(id, /^1767225600000[0-9a-f]*$/);
  assert.notEqual(newId(), id);
});
