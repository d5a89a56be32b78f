// @ts-check
// Changes to the saved days. The caller redraws.
import { data, save } from '../store/store.js';

/** @typedef {import('../payroll/types.js').DayEntry} DayEntry */

/**
 * Removes the saved day of a date and saves.
 * @param {string} date
 */
export function removeSavedDay(date) {
  data.days = data.days.filter((d) => d?.date !== date);
  save();
}

/**
 * Saves a day, in place of any saved day of its date.
 * @param {DayEntry} entry
 */
export function putSavedDay(entry) {
  data.days = data.days.filter((d) => d?.date !== entry.date);
  data.days.push(entry);
  save();
}

/**
 * Replaces the saved days with a new list. When the save is refused (the
 * store has told the user), the record keeps its days, so nothing is shown
 * as saved that was not.
 * @param {DayEntry[]} days
 * @returns {boolean} whether the new days were stored
 */
export function replaceSavedDays(days) {
  const before = data.days;
  data.days = days;
  if (save()) return true;
  data.days = before;
  return false;
}
