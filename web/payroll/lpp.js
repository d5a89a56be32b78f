// @ts-check
// Per-contract pension (BVG/LPP) preferences and the rule a day applies.
import { numberOrZero } from './num.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').PaySettings} PaySettings
 * @typedef {import('./types.js').LppPreferences} LppPreferences
 * @typedef {import('./types.js').LppDaySettings} LppDaySettings
 */

/**
 * An exception value typed in the form: a non-empty text that reads as a
 * finite number, never below 0; undefined otherwise.
 * @param {unknown} value
 */
function exceptionValue(value) {
  if (value === undefined || value === null) return undefined;
  const text = String(value).trim();
  if (!text) return undefined;
  const n = Number(text);
  return Number.isFinite(n) ? Math.max(0, n) : undefined;
}

/**
 * The day rule of a contract's pension preferences (none: subject, automatic
 * rate and coordination).
 * @param {LppPreferences | null | undefined} prefs
 * @param {Partial<PaySettings>} settings
 * @returns {LppDaySettings}
 */
export function lppRule(prefs, settings) {
  const subject = prefs?.subject === 'no' ? 'no' : 'yes';
  const mode = prefs?.mode === 'exception' ? 'exception' : 'auto';
  let rate = numberOrZero(settings?.bvgRate);
  let coord = numberOrZero(settings?.bvgCoord);
  if (subject === 'no') return { subject, mode, rate: 0, coord, basisDisabled: true };
  if (mode === 'exception') {
    rate = exceptionValue(prefs?.rate) ?? rate;
    if (prefs?.coordException === true) coord = exceptionValue(prefs?.coord) ?? coord;
  }
  return { subject, mode, rate, coord, basisDisabled: false };
}
