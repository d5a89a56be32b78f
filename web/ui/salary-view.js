// Salary view: period choice, cards, breakdown, pay-slip detail, allowances by contract.

/** Wires the salary view's controls at start. */
export function initSalary() {}

/** Render step 3 (salary part). @param {import('./render.js').RenderFigures} figures */
export function renderSalaryFigures(figures) {}

/** Render step 4 (salary part): allowances by contract. */
export function renderTavorinSalaryExtras() {}

/** Render step 9: the two payment choices. */
export function renderPaymentChoices() {}

/** Render step 11: month choice and period line. */
export function renderSalaryPeriod() {}

/** Render step 16: the payable split labels by language. */
export function renderPayableSplitLabels() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
