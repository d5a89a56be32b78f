// The render cycle: recomputes every figure from the record and rewrites
// every view, in a fixed order. Each step skips the elements it cannot find.
import { compute, computeSalary, computeDashboard, reserveStats, withComputeScope } from '../payroll/index.js';
import { applyLanguage } from './i18n.js';
import {
  renderOnboardingCallout,
  renderDashboardFigures,
  renderDashboardCharts,
  renderDashboardPeriod,
} from './dashboard-view.js';
import {
  renderSalaryFigures,
  renderTavorinSalaryExtras,
  renderPaymentChoices,
  renderSalaryPeriod,
  renderPayableSplitLabels,
} from './salary-view.js';
import { renderReserves } from './reserves-view.js';
import { renderContractList } from './contracts-view.js';
import { renderSavedDays, renderContractAlert, renderGridIfNeeded } from '../hours/hours-view.js';
import { renderProfileForm } from './profile-view.js';
import { renderReportStep } from '../reports/report-view.js';

/**
 * @typedef {{ all: ReturnType<typeof compute>, salary: ReturnType<typeof computeSalary>,
 *   dash: ReturnType<typeof computeDashboard>, reserves: ReturnType<typeof reserveStats> }} RenderFigures
 */

export function render() {
  withComputeScope(renderSteps);
}

function renderSteps() {
  // 1. The figures of every period.
  /** @type {RenderFigures} */
  const figures = { all: compute(), salary: computeSalary(), dash: computeDashboard(), reserves: reserveStats() };
  renderOnboardingCallout(); // 2
  renderDashboardFigures(figures); // 3
  renderSalaryFigures(figures);
  renderTavorinSalaryExtras(); // 4
  renderDashboardCharts(figures.dash);
  renderContractList(); // 5
  renderSavedDays(); // 6
  renderContractAlert(figures.all); // 7
  renderReserves(); // 8
  renderPaymentChoices(); // 9
  renderGridIfNeeded(); // 10
  renderSalaryPeriod(); // 11
  renderDashboardPeriod(); // 12
  renderProfileForm(); // 13
  renderReportStep(); // 14
  applyLanguage(); // 15
  renderPayableSplitLabels(); // 16
}
