// Contracts page: the contract form with its pay settings and the saved contracts.

/** Wires the contract form at start. */
export function initContracts() {}

/** Render step 5: the saved-contracts table. */
export function renderContractList() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};

/** Refreshes the coordination field, its hint and the BVG preview of the contract form. */
export function updateContractBvgPreview() {}
