// @ts-check
// Period totals: a period's days are selected first and computed afterwards,
// so weekly overtime counters never reach across the edge of the period.
import { data, DASHBOARD_MONTH_KEY } from '../store/store.js';
import { readKey, writeKey } from '../store/storage.js';
import { numberOrZero } from './num.js';
import { idText } from './ids.js';
import { currentYear } from './clock.js';
import { currentMonth } from '../ui/format.js';
import { compute, computePeriod, dayAllowances, emptyTotals, netPayable, SUMMED_ROW_FIELDS } from './compute.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').DayEntry} DayEntry
 * @typedef {import('./types.js').ComputedDay} ComputedDay
 * @typedef {import('./types.js').Totals} Totals
 * @typedef {import('./types.js').PaymentChoices} PaymentChoices
 */

const MONTH_PATTERN = /^\d{4}-\d{2}$/;

// Period state of the views. Exported bindings are live for importers; the
// setters are the only writers.

/** Salary view month, YYYY-MM, or "" for every saved day. */
export let salaryMonth = '';
/** @type {'month' | 'year'} */
export let dashboardPeriodMode = 'month';
/** Dashboard month, YYYY-MM (a stored value is taken as stored until the first month computation). */
export let dashboardMonth = '';
/** Dashboard year, as text. */
export let dashboardYear = '';

/** Start values: the current month, month mode, the stored dashboard month. */
export function initPeriodState() {
  salaryMonth = currentMonth();
  dashboardPeriodMode = 'month';
  dashboardMonth = readKey(DASHBOARD_MONTH_KEY) || currentMonth();
  dashboardYear = dashboardMonth.slice(0, 4);
}
initPeriodState();

/** @param {unknown} month YYYY-MM or "" */
export function setSalaryMonth(month) {
  salaryMonth = typeof month === 'string' ? month : '';
}

/** @param {unknown} mode */
export function setDashboardPeriodMode(mode) {
  dashboardPeriodMode = mode === 'year' ? 'year' : 'month';
}

/**
 * Takes a YYYY-MM month (anything else is ignored), moves the year with it and
 * stores it for the next start.
 * @param {unknown} month
 * @returns {boolean} whether the value was taken
 */
export function setDashboardMonth(month) {
  if (typeof month !== 'string' || !MONTH_PATTERN.test(month)) return false;
  dashboardMonth = month;
  dashboardYear = month.slice(0, 4);
  try {
    writeKey(DASHBOARD_MONTH_KEY, month);
  } catch {
    // The month still applies for this session.
  }
  return true;
}

/** @param {unknown} year the year field's text; empty means the current year */
export function setDashboardYear(year) {
  const text = String(year ?? '').trim();
  dashboardYear = text || String(currentYear());
}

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
 * @returns {Totals}
 */
export function sumComputedRows(rows) {
  const t = emptyTotals();
  for (const row of rows) {
    t.hours += numberOrZero(row.hours);
    for (const f of SUMMED_ROW_FIELDS) t[f] += numberOrZero(row[f]);
    t.deductions += numberOrZero(row.deduction);
    if (!row.contract) t.missing += 1;
  }
  t.payable = netPayable(t);
  return t;
}

/** The salary period's days: every saved day when no month is chosen. */
export function salaryDays() {
  return salaryMonth ? daysForMonth(data.days, salaryMonth) : data.days;
}

/**
 * The saved days of one month, computed on their own (first filtered, then computed).
 * @param {string} month
 */
export function computeMonth(month) {
  return computePeriod(`month:${month}`, () => daysForMonth(data.days, month));
}

/** The salary period's computation. */
export function salaryPeriod() {
  return salaryMonth ? computeMonth(salaryMonth) : compute();
}

export function computeSalary() {
  return salaryPeriod().sum;
}

export function dashboardSelectedMonth() {
  return MONTH_PATTERN.test(dashboardMonth) ? dashboardMonth : currentMonth();
}

/** The dashboard's computed rows; in month mode an odd month is replaced by the current one. */
export function dashboardRows() {
  if (dashboardPeriodMode === 'year') {
    const year = dashboardYear || String(currentYear());
    return computePeriod(`year:${year}`, () => daysForYear(data.days, year)).rows;
  }
  const month = dashboardSelectedMonth();
  dashboardMonth = month;
  return computeMonth(month).rows;
}

export function computeDashboard() {
  return sumComputedRows(dashboardRows());
}

/** Every saved contract, whatever period is shown. */
export function dashboardContractCount() {
  return Array.isArray(data.contracts) ? data.contracts.length : 0;
}

export function dashboardChartYear() {
  if (dashboardPeriodMode === 'year') return Number(dashboardYear || currentYear());
  return Number((dashboardMonth || currentMonth()).slice(0, 4));
}

/** Month labels of the chart, the same in every interface language. */
export const CHART_MONTH_LABELS = Object.freeze([
  'Jan',
  'Fév',
  'Mar',
  'Avr',
  'Mai',
  'Juin',
  'Juil',
  'Aoû',
  'Sep',
  'Oct',
  'Nov',
  'Déc',
]);

/**
 * Net per month of the chart year. All saved days are computed together, so a
 * week across two months keeps one overtime counter here.
 * @param {{ rows: ComputedDay[] }} [all] the computation of all saved days, when the caller already has it
 * @returns {{ index: number, label: string, net: number }[]}
 */
export function dashboardMonthlySeries(all = compute()) {
  const series = CHART_MONTH_LABELS.map((label, i) => ({ index: i + 1, label, net: 0 }));
  const prefix = `${dashboardChartYear()}-`;
  for (const row of all.rows) {
    if (typeof row.date !== 'string' || !row.date.startsWith(prefix)) continue;
    const entry = series[Number(row.date.slice(prefix.length, prefix.length + 2)) - 1];
    if (entry) entry.net += row.net;
  }
  return series;
}

/**
 * Figures the salary view derives from a period's totals and the payment choices.
 * @param {Totals} t
 * @param {PaymentChoices} [payment]
 */
export function salaryFigures(t, payment = data.payment) {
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

/** The remark appended when the allowance table and the computation disagree. */
export const EXPENSE_CHECK_TEXT = Object.freeze({
  fr: 'Vérifier les montants.',
  de: 'Beträge prüfen.',
  it: 'Verificare gli importi.',
});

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

/**
 * The expense breakdown of the salary period.
 * @param {{ rows: ComputedDay[], sum: Totals }} [period] the salary period's computation, when already made
 */
export function salaryExpenseBreakdown(period = salaryPeriod()) {
  return expenseBreakdown(period.rows, period.sum);
}
