// Guided setup dialog.
import { runRenderHook } from '../payroll/render-hook.js';

/** Set by "Plus tard"; lasts until the page is loaded again. */
export let onboardingDismissedThisSession = false;

/** Wires the guided setup at start. */
export function initOnboarding() {}

/** Opens the dialog at a step (1–4, 1 by default) on a fresh prepared contract. @param {number} [step] */
export function openOnboarding(step = 1) {}

/** Hides the dialog; from a click, only when the click landed on the backdrop. @param {Event} [event] */
export function closeOnboarding(event) {}

/** "Plus tard": hides the call-out until the next start, closes the dialog, renders. */
export function dismissOnboarding() {
  onboardingDismissedThisSession = true;
  closeOnboarding();
  runRenderHook();
}

/** Operations of this view that markup handlers or tests call, exposed on window. */
export const windowApi = { openOnboarding, closeOnboarding, dismissOnboarding };
