// Dashboard view: header, guided-setup call-out, period controls, figures and charts.

/** Wires the dashboard's controls at start. */
export function initDashboard() {}

/** Render step 2: the guided-setup call-out. */
export function renderOnboardingCallout() {}

/** Render step 3 (dashboard part). @param {import('./render.js').RenderFigures} figures */
export function renderDashboardFigures(figures) {}

/** Render step 4 (dashboard part). @param {unknown} dash */
export function renderDashboardCharts(dash) {}

/** Render step 12: period controls and period label. */
export function renderDashboardPeriod() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
