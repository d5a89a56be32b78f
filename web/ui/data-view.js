// Data view: backup, restore, hours export, erase, diagnostics.

/** Wires the data view at start. */
export function initData() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
