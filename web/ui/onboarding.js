// Guided setup dialog.

/** Wires the guided setup at start. */
export function initOnboarding() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
