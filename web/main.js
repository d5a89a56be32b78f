// Wires the page: language, record, controls, first render. Every operation
// that markup or tests call is exposed on window.
import * as store from './store/store.js';
import * as fmt from './ui/format.js';
import * as payroll from './payroll/index.js';
import { render } from './ui/render.js';
import { show, go, mobileGo, toggleMobileMore, closeMobileMore, wireFrame } from './ui/frame.js';
import {
  settleLanguage,
  applyLanguage,
  setAppLanguage,
  setLanguageRender,
  fillMonthSelects,
  translateUiLiteral,
  translateUiTree,
  onLanguageChange,
} from './ui/i18n.js';
import { wireLanguageSwitch } from './ui/lang-switch.js';
import * as contact from './ui/contact.js';
import * as dashboardView from './ui/dashboard-view.js';
import * as salaryView from './ui/salary-view.js';
import * as reservesView from './ui/reserves-view.js';
import * as contractsView from './ui/contracts-view.js';
import * as hoursView from './hours/hours-view.js';
import * as profileView from './ui/profile-view.js';
import * as reportView from './reports/report-view.js';
import * as dataView from './ui/data-view.js';
import * as onboarding from './ui/onboarding.js';

function start() {
  // a. Language first, then the record.
  settleLanguage();
  store.load();
  payroll.initPeriodState();
  fillMonthSelects();
  setLanguageRender(render);
  payroll.setRenderHook(render);
  // c. Controls.
  wireFrame();
  contractsView.initContracts();
  hoursView.initHours(); // d. loads the grid of the current month
  salaryView.initSalary();
  dashboardView.initDashboard();
  reservesView.initReserves();
  reportView.initReports(); // e. empties the template choice
  profileView.initProfile();
  dataView.initData();
  wireLanguageSwitch();
  onboarding.initOnboarding();
  contact.wireContact();
  onLanguageChange({ after: contact.paintContact });
  // f, g.
  render();
  applyLanguage();
}

const { euro, h, monthLabel, dayName, currentMonth, esc, t, localeForLang } = fmt;
Object.assign(
  window,
  {
    render,
    show,
    go,
    mobileGo,
    toggleMobileMore,
    closeMobileMore,
    save: store.save,
    t,
    euro,
    h,
    monthLabel,
    dayName,
    currentMonth,
    esc,
    localeForLang,
    setAppLanguage,
    applyLanguage,
    translateUiLiteral,
    translateUiTree,
    composeContactMessage: contact.composeContactMessage,
    contactMailtoUrl: contact.contactMailtoUrl,
    openContact: contact.openContact,
    closeContact: contact.closeContact,
    // Payroll engine.
    computeDays: payroll.computeDays,
    compute: payroll.compute,
    emptyTotals: payroll.emptyTotals,
    sumComputedRows: payroll.sumComputedRows,
    computeSalary: payroll.computeSalary,
    computeDashboard: payroll.computeDashboard,
    dashboardMonthlySeries: payroll.dashboardMonthlySeries,
    daysForMonth: payroll.daysForMonth,
    daysForYear: payroll.daysForYear,
    weekKey: payroll.weekKey,
    normalizedPaySettings: payroll.normalizedPaySettings,
    defaultPaySettings: payroll.defaultPaySettings,
    lppDaySettings: payroll.lppDaySettings,
    lppPreferencesForContract: payroll.lppPreferencesForContract,
    contractForDay: payroll.contractForDay,
    contractOptions: payroll.contractOptions,
    reserveStats: payroll.reserveStats,
    diagnosticReferencePayroll: payroll.diagnosticReferencePayroll,
    diagnosticOvertimeWeek: payroll.diagnosticOvertimeWeek,
  },
  dashboardView.windowApi,
  salaryView.windowApi,
  reservesView.windowApi,
  contractsView.windowApi,
  hoursView.windowApi,
  profileView.windowApi,
  reportView.windowApi,
  dataView.windowApi,
  onboarding.windowApi,
);
Object.defineProperty(window, 'data', { get: () => store.data, configurable: true });
Object.defineProperty(window, 'appLang', { get: () => fmt.appLang, configurable: true });
Object.defineProperty(window, 'monthGrid', { get: () => hoursView.windowApi.getMonthGrid(), configurable: true });
// The period state lives in the engine; these read its current values.
for (const name of ['salaryMonth', 'dashboardPeriodMode', 'dashboardMonth', 'dashboardYear']) {
  Object.defineProperty(window, name, { get: () => payroll[name], configurable: true });
}

start();
