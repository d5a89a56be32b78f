// Profile page.

/** Wires the profile form at start. */
export function initProfile() {}

/** Render step 13: the profile fields (the focused one is left alone). */
export function renderProfileForm() {}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = {};
