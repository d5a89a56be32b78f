// Pension preferences per contract and the rule a day applies.
import { describe, test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, useStorage, writeKey } from '../../web/store/storage.js';
import { defaultData, setData } from '../../web/store/store.js';
import { setClock } from '../../web/payroll/clock.js';
import { compute, lppDaySettings, lppPreferencesForContract, normalizedPaySettings } from '../../web/payroll/index.js';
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

/** @type {ReturnType<typeof memoryStorage>} */
let storage;
beforeEach(() => {
  storage = memoryStorage();
  useStorage(storage);
  setClock(() => new Date(2026, 4, 15, 12));
  setData(defaultData());
});

describe('reading the stored preferences', () => {
  test('stored under the agency (trimmed, lower-cased, encoded) and the start', () => {
    writeKey(KEY, JSON.stringify({ subject: 'no' }));
    assert.deepEqual(lppPreferencesForContract(baumont()), { subject: 'no' });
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
      assert.equal(lppPreferencesForContract(baumont()), null, name);
    }
    storage.removeItem(KEY);
    assert.equal(lppPreferencesForContract(baumont()), null, 'nothing stored');
  });

  test('no agency or no start means no preferences', () => {
    writeKey('tavorin-lpp-contract-v1:|2026-01-05', '{"subject":"no"}');
    writeKey('tavorin-lpp-contract-v1:baumont%20ag|', '{"subject":"no"}');
    assert.equal(lppPreferencesForContract(baumont({ agency: '  ' })), null);
    assert.equal(lppPreferencesForContract(baumont({ start: '' })), null);
    assert.equal(lppPreferencesForContract(null), null);
  });

  test('agencies differing only in case and surrounding spaces share one entry', () => {
    writeKey(KEY, JSON.stringify({ subject: 'yes', mode: 'exception', rate: '7' }));
    const a = baumont();
    const b = baumont({ id: 'c2', agency: '  BAUMONT ag ' });
    assert.deepEqual(lppPreferencesForContract(b), lppPreferencesForContract(a));
    assert.equal(lppDaySettings(b, SETTINGS).rate, 7);
  });
});

describe('day rule', () => {
  const cases = [
    {
      name: 'no preferences',
      prefs: null,
      expect: { subject: 'yes', mode: 'auto', rate: 10, coord: 12.1, basisDisabled: false },
      basis: 23.4,
    },
    {
      name: 'subject "no", whatever the mode and exception values',
      prefs: { subject: 'no', mode: 'exception', rate: '8.5', coordException: true, coord: '15' },
      expect: { subject: 'no', mode: 'exception', rate: 0, coord: 12.1, basisDisabled: true },
      basis: 0,
    },
    {
      name: 'exception rate, contract coordination',
      prefs: { mode: 'exception', rate: '8.5', coordException: false, coord: '15' },
      expect: { subject: 'yes', mode: 'exception', rate: 8.5, coord: 12.1, basisDisabled: false },
      basis: 23.4,
    },
    {
      name: 'empty exception rate, exception coordination',
      prefs: { mode: 'exception', rate: '', coordException: true, coord: '15' },
      expect: { subject: 'yes', mode: 'exception', rate: 10, coord: 15, basisDisabled: false },
      basis: 20.5,
    },
    {
      name: 'automatic mode ignores stored exception values',
      prefs: { mode: 'auto', rate: '8.5', coordException: true, coord: '15' },
      expect: { subject: 'yes', mode: 'auto', rate: 10, coord: 12.1, basisDisabled: false },
      basis: 23.4,
    },
    {
      name: 'negative exception values count 0',
      prefs: { mode: 'exception', rate: '-2', coordException: true, coord: '-1' },
      expect: { subject: 'yes', mode: 'exception', rate: 0, coord: 0, basisDisabled: false },
      basis: 35.5,
    },
    {
      name: 'non-numeric exception values fall back to the contract',
      prefs: { mode: 'exception', rate: 'abc', coordException: true, coord: '  ' },
      expect: { subject: 'yes', mode: 'exception', rate: 10, coord: 12.1, basisDisabled: false },
      basis: 23.4,
    },
  ];
  for (const t of cases) {
    test(t.name, () => {
      if (t.prefs) writeKey(KEY, JSON.stringify(t.prefs));
      const contract = baumont();
      const rule = lppDaySettings(contract, normalizedPaySettings(contract));
      assert.equal(rule.subject, t.expect.subject);
      assert.equal(rule.mode, t.expect.mode);
      assert.equal(rule.basisDisabled, t.expect.basisDisabled);
      near(rule.rate, t.expect.rate, 'rate');
      near(rule.coord, t.expect.coord, 'coord');
      // The day computation applies the same rule.
      const record = defaultData();
      record.contracts = [contract];
      record.days = [{ date: '2026-03-02', hours: 8, contractId: 'c1' }];
      setData(record);
      const row = compute().rows[0];
      near(row.bvgBasisHourly, t.basis, 'BVG basis per hour');
      near(row.bvg, (8 * t.basis * t.expect.rate) / 100, 'bvg');
      near(row.paySettings.bvgRate, t.expect.rate, 'row rate');
      near(row.paySettings.bvgCoord, t.expect.coord, 'row coordination');
    });
  }

  test('malformed settings read 0', () => {
    const rule = lppDaySettings(null, { bvgRate: 'x', bvgCoord: undefined });
    assert.deepEqual(rule, { subject: 'yes', mode: 'auto', rate: 0, coord: 0, basisDisabled: false });
  });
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
  const record = defaultData();
  record.contracts = [baumont(), baumont({ id: 'c2', agency: 'Khronos' })];
  record.days = Array.from({ length: 20 }, (_, i) => ({
    date: `2026-03-${String(i + 1).padStart(2, '0')}`,
    hours: 8,
    contractId: i % 2 ? 'c1' : 'c2',
  }));
  setData(record);
  const { sum } = compute();
  assert.equal(reads, 2);
  near(sum.bvg, 10 * 8 * 23.4 * 0.08 + 10 * 8 * 23.4 * 0.1, 'both contracts with their own rule');
});
