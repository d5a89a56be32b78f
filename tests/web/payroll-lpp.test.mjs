// The rule a day applies from a contract's pension preferences, and how the
// day computation applies it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { computeDays, lppRule, normalizedPaySettings } from '../../web/payroll/index.js';
import { near, SETTINGS_2026 as SETTINGS, engineContext } from './fixtures.mjs';

const baumont = (over = {}) => ({
  id: 'c1',
  agency: 'Baumont AG',
  start: '2026-01-05',
  end: '2026-12-31',
  rate: 35.5,
  paySettings: { ...SETTINGS },
  ...over,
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
      const contract = baumont();
      const rule = lppRule(t.prefs, normalizedPaySettings(contract, 2026));
      assert.equal(rule.subject, t.expect.subject);
      assert.equal(rule.mode, t.expect.mode);
      assert.equal(rule.basisDisabled, t.expect.basisDisabled);
      near(rule.rate, t.expect.rate, 'rate');
      near(rule.coord, t.expect.coord, 'coord');
      // The day computation applies the same rule.
      const prefsFor = (c) => (c === contract ? t.prefs : null);
      const days = [{ date: '2026-03-02', hours: 8, contractId: 'c1' }];
      const row = computeDays(days, engineContext({ contracts: [contract], prefsFor })).rows[0];
      near(row.bvgBasisHourly, t.basis, 'BVG basis per hour');
      near(row.bvg, (8 * t.basis * t.expect.rate) / 100, 'bvg');
      near(row.paySettings.bvgRate, t.expect.rate, 'row rate');
      near(row.paySettings.bvgCoord, t.expect.coord, 'row coordination');
    });
  }

  test('malformed settings read 0', () => {
    const rule = lppRule(null, { bvgRate: 'x', bvgCoord: undefined });
    assert.deepEqual(rule, { subject: 'yes', mode: 'auto', rate: 0, coord: 0, basisDisabled: false });
  });
});

test('a computation asks for each contract’s preferences once, not once per day', () => {
  const contracts = [baumont(), baumont({ id: 'c2', agency: 'Khronos' })];
  /** @type {unknown[]} */
  const asked = [];
  const prefsFor = (c) => {
    asked.push(c);
    return c.agency === 'Baumont AG' ? { mode: 'exception', rate: '8' } : null;
  };
  const days = Array.from({ length: 20 }, (_, i) => ({
    date: `2026-03-${String(i + 1).padStart(2, '0')}`,
    hours: 8,
    contractId: i % 2 ? 'c1' : 'c2',
  }));
  const { sum } = computeDays(days, engineContext({ contracts, prefsFor }));
  assert.deepEqual(asked, [contracts[1], contracts[0]]);
  near(sum.bvg, 10 * 8 * 23.4 * 0.08 + 10 * 8 * 23.4 * 0.1, 'both contracts with their own rule');
});
