// The parts of the gross as the dashboard and the salary view show them: the engine's amounts
// make every day's gross, and the gross shown is the sum of its parts shown to the cent.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { computeDays } from '../../web/payroll/index.js';
import { shownPay } from '../../web/payroll/shown.js';
import { SETTINGS_2026, BOTH_HELD, engineContext } from './fixtures.mjs';

const CONTRACT_SETTINGS = [
  { name: 'shares of 2026', settings: SETTINGS_2026, split: true },
  { name: 'no shares at all', settings: { ...SETTINGS_2026, holiday: 0, public: 0, thirteenth: 0 }, split: true },
  { name: 'negative vacation share', settings: { ...SETTINGS_2026, holiday: -5 }, split: true },
  { name: 'shares that cancel the rate (no basis split)', settings: { ...SETTINGS_2026, holiday: -100, public: 0 }, split: false },
];

/** A week of 5 × 10.25 h (6.25 h beyond 45 h) and a Saturday of 3.4 h, at 31.15 CHF/h. */
function computeWeek(settings) {
  const contract = { id: 'c1', agency: 'Baumont AG', start: '2026-10-01', end: '2026-10-31', rate: 31.15, paySettings: settings };
  const days = ['05', '06', '07', '08', '09'].map((d) => ({ date: `2026-10-${d}`, hours: 10.25, contractId: 'c1' }));
  days.push({ date: '2026-10-10', hours: 3.4, contractId: 'c1' });
  return computeDays(days, engineContext({ contracts: [contract] }));
}

describe('every day: gross = basis wage + vacation + public holidays + 13th month + overtime supplement', () => {
  for (const c of CONTRACT_SETTINGS) {
    test(c.name, () => {
      const { rows } = computeWeek(c.settings);
      assert.ok(rows.some((r) => r.extra > 0), 'the week has overtime');
      for (const r of rows) {
        const shares = r.holiday + r.public + r.thirteenth;
        assert.ok(Math.abs(r.gross - (r.base + r.bonus)) < 1e-9, `${r.date}: gross is normal rate plus supplement`);
        if (c.split) {
          assert.ok(Math.abs(r.gross - (r.basisWage + shares + r.bonus)) < 1e-9, `${r.date}: ${JSON.stringify(r)}`);
        } else {
          // Without a split the engine gives no basis and no shares: the normal rate stands for the basis.
          assert.deepEqual([r.basisWage, shares, r.bonus], [0, 0, 0], r.date);
          assert.ok(r.base > 0);
        }
      }
    });
  }
});

describe('the shown parts add up to the shown gross, to the cent', () => {
  const cents = (francs) => Math.round(francs * 100);
  const parts = (p) => ({ gross: p.gross, basis: p.basisWage, shares: p.shares, bonus: p.bonus });
  for (const c of CONTRACT_SETTINGS) {
    test(`a computed week: ${c.name}`, () => {
      const { sum } = computeWeek(c.settings);
      const p = parts(shownPay(sum, BOTH_HELD));
      assert.equal(cents(p.basis) + cents(p.shares) + cents(p.bonus), cents(p.gross));
      const exact = { basis: c.split ? sum.basisWage : sum.base, shares: sum.holiday + sum.public + sum.thirteenth, bonus: sum.bonus };
      // Each line is its own figure to the cent (the shares are three lines, so up to 1.5 cents).
      for (const [k, tol] of /** @type {const} */ ([['basis', 0.005], ['shares', 0.015], ['bonus', 0.005]])) {
        assert.ok(Math.abs(p[k] - exact[k]) <= tol + 1e-9, `${k}: ${p[k]} is within ${tol} of ${exact[k]}`);
      }
    });
  }

  // Each line is rounded on its own, as a pay slip rounds it, and the gross is their sum: it can
  // then be a cent or two from the rounded exact gross, never from its shown lines.
  const cases = [
    // 7,328.81 + (955.68 + 203.01 + 707.01) + 436.81 = 9,631.32 (exact 9,631.31461).
    { name: 'reference month', t: { gross: 9631.31461, base: 9194.5, bonus: 436.81461, holiday: 955.676493, public: 203.008085, thirteenth: 707.008077 },
      parts: { gross: 9631.32, basis: 7328.81, shares: 1865.7, bonus: 436.81 } },
    // Halves each round up: 100.00 + 0.03 + 0.01 = 100.04 (exact 100.02).
    { name: 'halves that each round up', t: { gross: 100.02, base: 100.015, bonus: 0.005, holiday: 0.005, public: 0.005, thirteenth: 0.005 },
      parts: { gross: 100.04, basis: 100, shares: 0.03, bonus: 0.01 } },
    // Thirds each round down: 0.33 + 0.33 + 0.33 = 0.99 (exact 1.00).
    { name: 'thirds that each round down', t: { gross: 1, base: 2 / 3, bonus: 1 / 3, holiday: 1 / 3, public: 0, thirteenth: 0 },
      parts: { gross: 0.99, basis: 0.33, shares: 0.33, bonus: 0.33 } },
    { name: 'exact cents stay as they are', t: { gross: 0.59, base: 0.3, bonus: 0.29, holiday: 0.1, public: 0.1, thirteenth: 0.09 },
      parts: { gross: 0.59, basis: 0.01, shares: 0.29, bonus: 0.29 } },
    { name: 'missing members count 0', t: {}, parts: { gross: 0, basis: 0, shares: 0, bonus: 0 } },
  ];
  for (const c of cases) test(c.name, () => assert.deepEqual(parts(shownPay(c.t, BOTH_HELD)), c.parts));
});
