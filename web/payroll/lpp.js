// @ts-check
// Per-contract pension (BVG/LPP) preferences and the rule a day applies.
import { lppKey, readJsonObject } from '../store/store.js';
import { numberOrZero } from './num.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').PaySettings} PaySettings
 * @typedef {import('./types.js').LppPreferences} LppPreferences
 * @typedef {import('./types.js').LppDaySettings} LppDaySettings
 */

/**
 * The contract's stored preferences, or null (no contract, no key, nothing
 * stored, or a stored value that is not a JSON object).
 * @param {Partial<Contract> | null | undefined} contract
 * @returns {LppPreferences | null}
 */
export function lppPreferencesForContract(contract) {
  if (!contract) return null;
  return readJsonObject(lppKey(contract.agency, contract.start));
}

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
 * The day rule from already-read preferences (computeDays reads them once per
 * contract and call).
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

/**
 * @param {Partial<Contract> | null | undefined} contract
 * @param {Partial<PaySettings>} settings
 * @returns {LppDaySettings}
 */
export function lppDaySettings(contract, settings) {
  return lppRule(lppPreferencesForContract(contract), settings);
}
