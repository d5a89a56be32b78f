// @ts-check
// Period totals: a period's days are selected first and computed afterwards,
// so weekly overtime counters never reach across the edge of the period.
import { numberOrZero } from './num.js';
import { idText } from './ids.js';
import { dayAllowances, emptyTotals, netPayable, SUMMED_ROW_FIELDS } from './compute.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').DayEntry} DayEntry
 * @typedef {import('./types.js').ComputedDay} ComputedDay
 * @typedef {import('./types.js').Totals} Totals
 * @typedef {import('./types.js').PaymentChoices} PaymentChoices
 */

export const MONTH_PATTERN = /^\d{4}-\d{2}$/;

/**
 * @param {ReadonlyArray<DayEntry>} days
 * @param {string} month YYYY-MM
 */
export function daysForMonth(days, month) {
  const prefix = `${month}-`;
  return (Array.isArray(days) ? days : []).filter((d) => typeof d?.date === 'string' && d.date.startsWith(prefix));
}

/**
 * @param {ReadonlyArray<DayEntry>} days
 * @param {string | number} year
 */
export function daysForYear(days, year) {
  const prefix = `${year}-`;
  return (Array.isArray(days) ? days : []).filter((d) => typeof d?.date === 'string' && d.date.startsWith(prefix));
}

/**
 * Totals of computed rows; for the rows of one computeDays call it equals that
 * call's sum.
 * @param {ReadonlyArray<Partial<ComputedDay>>} rows
 * @param {PaymentChoices | undefined} payment
 * @returns {Totals}
 */
export function sumComputedRows(rows, payment) {
  const t = emptyTotals();
  for (const row of rows) {
    t.hours += numberOrZero(row.hours);
    for (const f of SUMMED_ROW_FIELDS) t[f] += numberOrZero(row[f]);
    t.deductions += numberOrZero(row.deduction);
    if (!row.contract) t.missing += 1;
  }
  t.payable = netPayable(t, payment);
  return t;
}

/**
 * Net per month (1 to 12) of a year. Pass the rows of all saved days computed
 * together, so that a week across two months keeps one overtime counter.
 * @param {ReadonlyArray<Pick<ComputedDay, 'date' | 'net'>>} rows
 * @param {number | string} year
 * @returns {{ index: number, net: number }[]}
 */
export function monthlyNet(rows, year) {
  const series = Array.from({ length: 12 }, (_, i) => ({ index: i + 1, net: 0 }));
  const prefix = `${year}-`;
  for (const row of rows) {
    if (typeof row.date !== 'string' || !row.date.startsWith(prefix)) continue;
    const entry = series[Number(row.date.slice(prefix.length, prefix.length + 2)) - 1];
    if (entry) entry.net += row.net;
  }
  return series;
}

/**
 * Figures the salary view derives from a period's totals and the payment choices.
 * @param {Totals} t
 * @param {PaymentChoices | undefined} payment
 */
export function salaryFigures(t, payment) {
  const holidayHeld = payment?.holiday === 'held' ? t.holiday : 0;
  const thirteenthHeld = payment?.thirteenth === 'held' ? t.thirteenth : 0;
  return {
    holidayHeld,
    thirteenthHeld,
    totalHeld: holidayHeld + thirteenthHeld,
    netBeforeAllowances: numberOrZero(t.payable) - numberOrZero(t.expenses),
    allowancesAdded: t.expenses,
    basisWages: t.basisWage || t.base,
  };
}

/**
 * Allowances of computed rows by kind and by contract (groups in the order of
 * their first day), with a check against the computation's total.
 * @param {ReadonlyArray<ComputedDay>} rows
 * @param {Pick<Totals, 'expenses'>} sum
 */
export function expenseBreakdown(rows, sum) {
  let meal = 0;
  let travel = 0;
  let other = 0;
  /** @type {Map<unknown, { contract: Contract, days: number, meal: number, travel: number, other: number, total: number }>} */
  const groups = new Map();
  for (const row of rows) {
    if (!row.contract || !(numberOrZero(row.hours) > 0)) continue;
    const a = dayAllowances(row, row.contract);
    meal += a.meal;
    travel += a.travel;
    other += a.other;
    const key = idText(row.contract.id);
    let g = groups.get(key);
    if (!g) {
      g = { contract: row.contract, days: 0, meal: 0, travel: 0, other: 0, total: 0 };
      groups.set(key, g);
    }
    g.days += 1;
    g.meal += a.meal;
    g.travel += a.travel;
    g.other += a.other;
    g.total = g.meal + g.travel + g.other;
  }
  const total = meal + travel + other;
  return {
    meal,
    travel,
    other,
    total,
    groups: [...groups.values()],
    consistent: !(Math.abs(total - sum.expenses) > 0.01),
  };
}
