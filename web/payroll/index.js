// @ts-check
// Every public operation of the payroll engine, for the page to expose.
export { weekKey, dateObj, addDays, isoDateUTC } from './dates.js';
export { readNumber, finiteOrUndefined, numberOrZero, round2 } from './num.js';
export { newId } from './ids.js';
export { setRenderHook } from './render-hook.js';
export {
  PAY_SETTING_KEYS,
  BVG_COORD_BY_YEAR,
  bvgCoordForYear,
  contractYearFromDate,
  defaultPaySettings,
  normalizedPaySettings,
  contract,
  contractById,
  contractForDay,
  contractOptions,
} from './contracts.js';
export { lppPreferencesForContract, lppDaySettings } from './lpp.js';
export { emptyTotals, computeDays, compute, netPayable, withComputeScope, computePeriod } from './compute.js';
export {
  salaryMonth,
  dashboardPeriodMode,
  dashboardMonth,
  dashboardYear,
  initPeriodState,
  setSalaryMonth,
  setDashboardPeriodMode,
  setDashboardMonth,
  setDashboardYear,
  daysForMonth,
  daysForYear,
  sumComputedRows,
  salaryDays,
  computeSalary,
  computeMonth,
  salaryPeriod,
  dashboardSelectedMonth,
  dashboardRows,
  computeDashboard,
  dashboardContractCount,
  dashboardChartYear,
  CHART_MONTH_LABELS,
  dashboardMonthlySeries,
  salaryFigures,
  EXPENSE_CHECK_TEXT,
  expenseBreakdown,
  salaryExpenseBreakdown,
} from './periods.js';
export {
  reserveStats,
  reserveContractOptions,
  addReserveRequest,
  markReservePaid,
  markReserveRequested,
  deleteReserveRequest,
  reserveContractSummary,
} from './reserves.js';
export {
  DIAG_I18N,
  diagNearly,
  diagText,
  diagnosticReferencePayroll,
  diagnosticOvertimeWeek,
  diagnosticChecks,
} from './diagnostics.js';
