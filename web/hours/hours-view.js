// Hours view: the monthly grid, the saved-days list and the missing-contract notice.

/** Wires the grid and the single-day form at start, and loads the grid month. */
export function initHours() {}

/** Render step 6: the saved days of the grid month. */
export function renderSavedDays() {}

/** Render step 7: the missing-contract notice. @param {{ sum: { missing: number } }} all */
export function renderContractAlert(all) {}

/** Render step 10: the grid month field and the grid when its table is empty. */
export function renderGridIfNeeded() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
