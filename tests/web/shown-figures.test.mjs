// The figures as the views show them: every line to the cent on its own, every total the sum of
// the lines shown with it, derived figures derived from the shown ones; hours apportioned to their total.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { computeDays } from '../../web/payroll/index.js';
import { toCents, shownSum, shownHours, shownPay, shownReserveStats, shownReserveGroup, shownAllowances } from '../../web/payroll/shown.js';
import { SETTINGS_2026, BOTH_HELD, engineContext } from './fixtures.mjs';

const cents = (francs) => Math.round(francs * 100);

describe('toCents: half away from zero on the decimal text', () => {
  const cases = [
    [1.005, 101],
    [-1.005, -101],
    [0.285, 29],
    [8056.344360, 805634],
    [1e-7, 0],
    [-0.004, 0],
    ['12.345', 1235],
    [Number.NaN, 0],
    [undefined, 0],
    [null, 0],
  ];
  for (const [value, expected] of cases) test(`${String(value)} → ${expected}`, () => assert.equal(toCents(value), expected));
  test('never gives -0', () => assert.ok(Object.is(toCents(-0.001), 0)));
});

describe('the cases of the issue: the shown total is the sum of the shown lines', () => {
  const PAID = { holiday: 'paid', thirteenth: 'paid' };
  test('reserves: 20.88 + 23.20 give 44.08 (the exact sum would round to 44.09)', () => {
    const s = shownReserveStats({ holidayEarned: 20.884, thirteenthEarned: 23.204, holidayRequested: 0, holidayPaid: 0, thirteenthRequested: 0, thirteenthPaid: 0 });
    assert.deepEqual([s.holidayBalance, s.thirteenthBalance, s.totalBalance], [20.88, 23.2, 44.08]);
  });
  test('deductions: lines summing to 2,387.33 give the total 2,387.33 (the exact sum rounds to 2,387.32)', () => {
    const t = { base: 5500, ahv: 1265.005, alv: 262.58, nbu: 668.675, ktg: 95.42, vollzug: 95.42, bvg: 0.22 };
    const p = shownPay(t, PAID);
    assert.deepEqual([p.ahv, p.alv, p.nbu, p.ktg, p.vollzug, p.bvg], [1265.01, 262.58, 668.68, 95.42, 95.42, 0.22]);
    assert.equal(p.deductions, 2387.33);
    assert.equal(p.net, 5500 - 2387.33);
  });
  test('payout: gross less the shown deductions less the shown vacation held gives 4,594.47 (exact: 4,594.48)', () => {
    const t = { base: 5600, holiday: 500, ahv: 500.005, alv: 5.515 };
    const p = shownPay(t, { holiday: 'held', thirteenth: 'paid' });
    assert.deepEqual([p.gross, p.deductions, p.net, p.holidayHeld, p.netBeforeAllowances, p.payable], [5600, 505.53, 5094.47, 500, 4594.47, 4594.47]);
  });
});

describe('shownPay', () => {
  test('the reference month (259 h, both shares held): the lines and what they add up to', () => {
    const t = {
      hours: 259, normal: 202, extra: 57, base: 9194.5, basisWage: 7328.807486, bonus: 436.81461, gross: 9631.31461,
      holiday: 955.676493, public: 203.008085, thirteenth: 707.008077,
      ahv: 510.45967, alv: 105.94446, nbu: 275.4556, ktg: 38.52526, vollzug: 38.52526, bvg: 606.06, bvgBasis: 6060.6,
      deductions: 1574.97025, net: 8056.34436, payable: 6393.65979, expenses: 0, missing: 0,
    };
    const p = shownPay(t, BOTH_HELD);
    assert.deepEqual(
      { basisWage: p.basisWage, holiday: p.holiday, public: p.public, thirteenth: p.thirteenth, shares: p.shares, base: p.base, bonus: p.bonus, gross: p.gross },
      // 7,328.81 + 955.68 + 203.01 + 707.01 = 9,194.51 at the normal rate, as a slip adds its lines.
      { basisWage: 7328.81, holiday: 955.68, public: 203.01, thirteenth: 707.01, shares: 1865.7, base: 9194.51, bonus: 436.81, gross: 9631.32 },
    );
    assert.deepEqual([p.ahv, p.alv, p.nbu, p.ktg, p.vollzug, p.bvg, p.deductions], [510.46, 105.94, 275.46, 38.53, 38.53, 606.06, 1574.98]);
    assert.deepEqual([p.net, p.holidayHeld, p.thirteenthHeld, p.totalHeld, p.netBeforeAllowances, p.expenses, p.payable], [8056.34, 955.68, 707.01, 1662.69, 6393.65, 0, 6393.65]);
    assert.deepEqual([p.hours, p.normal, p.extra, p.bvgBasis], [259, 202, 57, 6060.6]);
  });

  test('the payment choices: only held shares leave the payable; allowances are added after', () => {
    const t = { base: 1000.008, holiday: 100.004, thirteenth: 80.004, expenses: 30.005 };
    const cases = [
      { payment: BOTH_HELD, held: [100, 80, 180], payable: 1000 - 180 + 30.01 },
      { payment: { holiday: 'paid', thirteenth: 'held' }, held: [0, 80, 80], payable: 1000 - 80 + 30.01 },
      { payment: { holiday: 'paid', thirteenth: 'paid' }, held: [0, 0, 0], payable: 1030.01 },
      { payment: undefined, held: [0, 0, 0], payable: 1030.01 },
    ];
    for (const c of cases) {
      const p = shownPay(t, c.payment);
      assert.deepEqual([p.holidayHeld, p.thirteenthHeld, p.totalHeld], c.held, JSON.stringify(c.payment));
      assert.equal(cents(p.payable), cents(c.payable), JSON.stringify(c.payment));
      assert.equal(cents(p.netBeforeAllowances), cents(p.payable) - 3001);
    }
  });

  test('without a basis split (no shares), the basis line is the whole normal-rate wage', () => {
    const p = shownPay({ base: 321.255, basisWage: 0, bonus: 10.004, gross: 331.259 }, BOTH_HELD);
    assert.deepEqual([p.basisWage, p.shares, p.base, p.bonus, p.gross], [321.26, 0, 321.26, 10, 331.26]);
  });

  test('an empty period shows zeros everywhere', () => {
    const p = shownPay({}, BOTH_HELD);
    for (const [k, v] of Object.entries(p)) assert.ok(Object.is(v, 0), `${k}: ${v}`);
  });

  // Weeks with overtime, odd hours and allowances, computed by the engine: whatever the figures,
  // each line is its exact value to the cent and every total is made of the lines.
  const SETTINGS = [
    { name: 'shares of 2026', settings: SETTINGS_2026 },
    { name: 'no shares', settings: { ...SETTINGS_2026, holiday: 0, public: 0, thirteenth: 0 } },
    { name: 'shares that cancel the rate (no split)', settings: { ...SETTINGS_2026, holiday: -100, public: 0 } },
  ];
  const HOURS = [
    [10.25, 10.25, 10.25, 10.25, 10.25, 3.4],
    [7 + 20 / 60, 7 + 20 / 60, 7 + 20 / 60, 9.1, 11.7, 0.35],
    [12.33, 12.33, 12.33, 12.33, 12.33, 12.33],
  ];
  for (const s of SETTINGS) {
    for (const [i, hours] of HOURS.entries()) {
      test(`a computed week, ${s.name}, hours ${i + 1}`, () => {
        const contract = { id: 'c1', agency: 'A', start: '2026-10-01', end: '2026-10-31', rate: 31.15, mealAllowance: 16.35, travelAllowance: 7.05, paySettings: s.settings };
        const days = hours.map((h, d) => ({ date: `2026-10-${String(5 + d).padStart(2, '0')}`, hours: h, contractId: 'c1', mealEligible: true, travelEligible: d % 2 === 0 }));
        for (const payment of [BOTH_HELD, { holiday: 'paid', thirteenth: 'paid' }]) {
          const { sum } = computeDays(days, engineContext({ contracts: [contract], payment }));
          const p = shownPay(sum, payment);
          const exactBasis = sum.base - sum.holiday - sum.public - sum.thirteenth;
          const lines = { basisWage: exactBasis, holiday: sum.holiday, public: sum.public, thirteenth: sum.thirteenth, bonus: sum.bonus, ahv: sum.ahv, alv: sum.alv, nbu: sum.nbu, ktg: sum.ktg, vollzug: sum.vollzug, bvg: sum.bvg, expenses: sum.expenses };
          for (const [k, exact] of Object.entries(lines)) assert.ok(Math.abs(p[k] - exact) <= 0.005 + 1e-9, `${k}: ${p[k]} shown for ${exact}`);
          assert.equal(cents(p.gross), [p.basisWage, p.holiday, p.public, p.thirteenth, p.bonus].reduce((a, v) => a + cents(v), 0), 'gross');
          assert.equal(cents(p.base) + cents(p.bonus), cents(p.gross), 'normal rate + supplement');
          assert.equal(cents(p.deductions), [p.ahv, p.alv, p.nbu, p.ktg, p.vollzug, p.bvg].reduce((a, v) => a + cents(v), 0), 'deductions');
          assert.equal(cents(p.net), cents(p.gross) - cents(p.deductions), 'net');
          assert.equal(cents(p.totalHeld), cents(p.holidayHeld) + cents(p.thirteenthHeld), 'held');
          assert.equal(cents(p.netBeforeAllowances), cents(p.net) - cents(p.totalHeld), 'net before allowances');
          assert.equal(cents(p.payable), cents(p.netBeforeAllowances) + cents(p.expenses), 'payable');
          // Totals stay near the exact ones: a cent per line at the most.
          assert.ok(Math.abs(p.gross - sum.gross) <= 0.025 + 1e-9, 'gross near');
          assert.ok(Math.abs(p.payable - sum.payable) <= 0.07 + 1e-9, 'payable near');
        }
      });
    }
  }
});

describe('reserves as shown', () => {
  test('balances from the shown earned and paid; requested shown on its own', () => {
    const s = shownReserveStats({ holidayEarned: 955.676493, thirteenthEarned: 707.008077, holidayRequested: 700.1 + 0.2, holidayPaid: 500.1 + 0.2, thirteenthRequested: 800, thirteenthPaid: 800 });
    assert.deepEqual(s, {
      holidayEarned: 955.68, thirteenthEarned: 707.01, holidayRequested: 700.3, holidayPaid: 500.3, thirteenthRequested: 800, thirteenthPaid: 800,
      holidayBalance: 455.38, thirteenthBalance: -92.99, totalBalance: 362.39,
    });
  });
  test('one contract line: its balance is made of its four shown amounts', () => {
    const contract = { id: 'c1' };
    const g = shownReserveGroup({ contract, holidayEarned: 10.004, holidayPaid: 0, thirteenthEarned: 10.004, thirteenthPaid: 5.005, balance: 15.003 });
    assert.equal(g.contract, contract);
    assert.deepEqual([g.holidayEarned, g.holidayPaid, g.thirteenthEarned, g.thirteenthPaid, g.balance], [10, 0, 10, 5.01, 14.99]);
  });
});

test('allowances as shown: the total is the sum of meal, travel and other', () => {
  const a = shownAllowances({ meal: 0.1 + 0.2, travel: 10.005, other: 2.004, total: 12.309, days: 3 });
  assert.deepEqual([a.meal, a.travel, a.other, a.total, a.days], [0.3, 10.01, 2, 12.31, 3]);
  assert.equal(shownSum([0.1 + 0.2, 10.005, 2.004]), 12.31);
});

describe('shownHours: the total is the worked hours, the lines are apportioned to it', () => {
  const cases = [
    { name: 'typed with two decimals: as typed', values: [8, 7.5, 8.25, 0.35], lines: [8, 7.5, 8.25, 0.35], total: 24.1 },
    { name: 'three times 7:20 make 22 h', values: [7 + 20 / 60, 7 + 20 / 60, 7 + 20 / 60], lines: [7.34, 7.33, 7.33], total: 22 },
    { name: 'thirds that round down', values: [1 / 3, 1 / 3, 1 / 3], lines: [0.34, 0.33, 0.33], total: 1 },
    { name: 'the largest rest gets the hundredth', values: [7.3333, 7.3367], lines: [7.33, 7.34], total: 14.67 },
    { name: 'float noise of sums', values: [0.1 + 0.2, 0.29], lines: [0.3, 0.29], total: 0.59 },
    { name: 'none', values: [], lines: [], total: 0 },
  ];
  for (const c of cases) {
    test(c.name, () => {
      const shown = shownHours(c.values);
      assert.deepEqual(shown, { lines: c.lines, total: c.total });
      assert.equal(shown.lines.reduce((a, v) => a + cents(v), 0), cents(shown.total));
    });
  }
});
