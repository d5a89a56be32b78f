// Weekly reports view.

/** Wires the report controls at start and empties the template choice. */
export function initReports() {}

/** Render step 14: report profile, controls, site suggestions and preview. */
export function renderReportStep() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
