// @ts-check
// Which saved days a contract's removal or a change of its dates leaves
// without a contract, which other contracts could take them, and the days and
// grid rows once the user has chosen. Nothing is decided here about asking.
import { contractCovers, contractIndex } from './contracts.js';
import { idText, sameId } from './ids.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').DayEntry} DayEntry
 * @typedef {{ date: string, hours?: unknown, note?: unknown, contractId?: unknown, [k: string]: unknown }} DayRow
 */

/**
 * The saved days a contract pays: the entries whose contract, as computeDays finds it, is this
 * very contract (its id, or no valid id and this the only contract covering the date).
 * @param {ReadonlyArray<unknown>} contracts
 * @param {ReadonlyArray<unknown>} days
 * @param {unknown} contract an element of `contracts`
 * @returns {DayEntry[]} in date order
 */
export function daysOfContract(contracts, days, contract) {
  if (!contract || !Array.isArray(days)) return [];
  const index = contractIndex(contracts);
  /** @type {DayEntry[]} */
  const own = [];
  for (const d of days) {
    if (d && typeof d === 'object' && index.forDay(/** @type {DayEntry} */ (d)) === contract) own.push(/** @type {DayEntry} */ (d));
  }
  return own.sort((a, b) => (String(a.date) < String(b.date) ? -1 : String(a.date) > String(b.date) ? 1 : 0));
}

/**
 * The contracts of `contracts`, other than `except`, that cover every one of the dates, in list
 * order; none when there is no date.
 * @param {ReadonlyArray<unknown>} contracts
 * @param {unknown} except
 * @param {ReadonlyArray<string>} dates
 * @returns {Contract[]}
 */
export function contractsCoveringAll(contracts, except, dates) {
  if (!dates.length) return [];
  const list = /** @type {Contract[]} */ ((Array.isArray(contracts) ? contracts : []).filter((c) => c && typeof c === 'object'));
  return list.filter((c) => c !== except && !sameId(c.id, /** @type {any} */ (except)?.id) && dates.every((date) => contractCovers(c, date)));
}

/**
 * The distinct dates of some days, in order.
 * @param {ReadonlyArray<{ date?: unknown }>} days
 */
export function datesOf(days) {
  return [...new Set(days.map((d) => String(d.date ?? '')))].sort();
}

/**
 * What removing a contract does to the saved days: the days it pays, and the other contracts
 * that cover all of them (the choices for moving them).
 * @param {ReadonlyArray<unknown>} contracts
 * @param {ReadonlyArray<unknown>} days
 * @param {unknown} contract
 */
export function removalPlan(contracts, days, contract) {
  const own = daysOfContract(contracts, days, contract);
  const dates = datesOf(own);
  return { days: own, dates, targets: contractsCoveringAll(contracts, contract, dates) };
}

/**
 * What saving an edited contract does to the saved days: the days the old version pays whose
 * dates the new version no longer covers, and the other contracts that cover all of them.
 * @param {ReadonlyArray<unknown>} contracts the list before the edit (holding `before`)
 * @param {ReadonlyArray<unknown>} days
 * @param {unknown} before
 * @param {{ start?: unknown, end?: unknown }} after
 */
export function strandedPlan(contracts, days, before, after) {
  const stranded = daysOfContract(contracts, days, before).filter((d) => !contractCovers(after, d.date));
  const dates = datesOf(stranded);
  return { days: stranded, dates, targets: contractsCoveringAll(contracts, before, dates) };
}

/**
 * The days with the given entries given to another contract.
 * @param {ReadonlyArray<DayEntry>} days
 * @param {ReadonlyArray<DayEntry>} moved elements of `days`
 * @param {unknown} targetId
 * @returns {DayEntry[]}
 */
export function daysMovedTo(days, moved, targetId) {
  const set = new Set(moved);
  return days.map((d) => (set.has(d) ? { ...d, contractId: /** @type {string} */ (targetId) } : d));
}

/**
 * The days without the given entries.
 * @param {ReadonlyArray<DayEntry>} days
 * @param {ReadonlyArray<DayEntry>} removed elements of `days`
 * @returns {DayEntry[]}
 */
export function daysWithout(days, removed) {
  const set = new Set(removed);
  return days.filter((d) => !set.has(d));
}

/**
 * What became of a contract's days, for the unsaved grid rows that still name the contract:
 * `moved` dates now belong to `targetId`, `deleted` dates are gone with it.
 * @typedef {{ contractId: string, moved: string[], targetId: string, deleted: string[] }} ContractDayChange
 */

/**
 * Unsaved grid rows (a month's draft, or the open grid) after a contract's days were moved or
 * deleted: a row of a moved date that named the contract names the target; a row of a deleted
 * date that named the contract, or none, is emptied (its entry is gone, and what was typed there
 * was for that contract). Other rows stay: one that names a contract gone or no longer covering
 * its date falls back, when the grid is built, to the saved day's contract or the only one
 * covering the date. Rows are copied, never changed in place.
 * @template {DayRow} R
 * @param {ReadonlyArray<R>} rows
 * @param {ContractDayChange} change
 * @returns {R[]}
 */
export function rowsAfterContractChange(rows, change) {
  const moved = new Set(change.moved);
  const deleted = new Set(change.deleted);
  return rows.map((row) => {
    if (!row || typeof row !== 'object') return row;
    const id = idText(row.contractId);
    const named = id !== '' && id === idText(change.contractId);
    if (deleted.has(row.date) && (named || id === '')) {
      return { ...row, hours: '', note: '', contractId: '', mealEligible: true, travelEligible: true, otherEligible: true };
    }
    return named && moved.has(row.date) ? { ...row, contractId: change.targetId } : row;
  });
}

/**
 * Every month's draft after a contract's days were moved or deleted (see
 * rowsAfterContractChange); drafts that are not objects with rows stay as they are.
 * @param {Record<string, unknown>} drafts
 * @param {ContractDayChange} change
 * @returns {Record<string, unknown>}
 */
export function draftsAfterContractChange(drafts, change) {
  /** @type {Record<string, unknown>} */
  const out = {};
  for (const [month, draft] of Object.entries(drafts)) {
    const rows = /** @type {any} */ (draft)?.rows;
    out[month] = Array.isArray(rows) ? { .../** @type {object} */ (draft), rows: rowsAfterContractChange(rows, change) } : draft;
  }
  return out;
}
