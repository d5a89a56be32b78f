// Vacation and 13th-month reserves view.

/** Wires the request form at start. */
export function initReserves() {}

/** Render step 8. */
export function renderReserves() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
