// @ts-check
// Changes to the contracts and to the record's first-run state. The caller
// redraws.
import { data, save, lppKey, readJsonObject, writeLppPreferences } from '../store/store.js';

/** @typedef {import('../payroll/types.js').Contract} Contract */

/**
 * Stores the contract list as the contracts view ordered it after an edit.
 * @param {Contract[]} contracts
 */
export function storeContracts(contracts) {
  data.contracts = contracts;
  save();
}

/**
 * Removes one contract (the very object of the list). Its days, reserve
 * requests and pension preferences stay as they are.
 * @param {unknown} contract
 */
export function removeContract(contract) {
  if (contract) data.contracts = data.contracts.filter((/** @type {unknown} */ c) => c !== contract);
  save();
}

/**
 * Gives the pension preferences of a copied contract to its copy, unless the
 * copy's agency and start already have their own.
 * @param {unknown} agency
 * @param {unknown} start
 * @param {Record<string, unknown>} prefs
 */
export function copyLppPreferences(agency, start, prefs) {
  const key = lppKey(agency, start);
  if (key && !readJsonObject(key)) writeLppPreferences(key, prefs);
}

/**
 * Stores the pension preferences typed in the dialog for an agency and start.
 * @param {unknown} agency
 * @param {unknown} start
 * @param {Record<string, unknown>} prefs
 * @returns {boolean} false when the agency or the start is missing
 */
export function storeLppPreferences(agency, start, prefs) {
  const key = lppKey(agency, start);
  if (!key) return false;
  writeLppPreferences(key, prefs);
  return true;
}

/**
 * The guided setup's end: adds its contract (contracts stay ordered by start;
 * the sort is stable) and marks the setup as done.
 * @param {Contract} contract
 */
export function finishSetupWith(contract) {
  data.contracts.push(contract);
  const startOf = (/** @type {any} */ c) => String(c?.start ?? '');
  data.contracts.sort((a, b) => (startOf(a) < startOf(b) ? -1 : startOf(a) > startOf(b) ? 1 : 0));
  data.onboarding = { ...data.onboarding, completed: true, dismissed: false };
  save();
}

/**
 * Stores the profile's fields.
 * @param {import('../store/store.js').Profile} profile
 * @param {() => void} [beforeSave] a change that belongs to the same save
 * @returns {boolean} whether the save was stored
 */
export function setProfile(profile, beforeSave) {
  data.profile = profile;
  beforeSave?.();
  return save();
}
