// @ts-check
// Texts of the hours view that are composed in the interface language rather
// than carried over by the page-wide translation table. They are the keyed
// texts under "hours."; a language can be given for the forms written into
// the three-language attributes.
import { appLang, textIn, tf } from '../ui/format.js';

/**
 * @typedef {'week' | 'total' | 'saveWeek' | 'noContract' | 'lock' | 'notePlaceholder' | 'contractLabel'
 *   | 'hoursLabel' | 'noteLabel' | 'meal' | 'travel' | 'other' | 'draftPending' | 'draftSaved'
 *   | 'weekNotFound' | 'month' | 'hoursUnreadable' | 'hoursOutOfRange' | 'refusalHeading'
 *   | 'hintPreview' | 'hintGridSaved' | 'hintSaved' | 'overlap' | 'noContractWord' | 'pending'
 *   | 'savedWord' | 'emptyList'} HoursTextKey
 */

/**
 * The text in the given language; any language other than de and it takes French.
 * @param {HoursTextKey} key
 * @param {string} [lang]
 */
export function hoursText(key, lang = appLang) {
  return textIn(lang, `hours.${key}`);
}

/**
 * "{n} journée(s)" in the interface language.
 * @param {number} n
 * @param {string} [lang]
 */
export function dayCountText(n, lang = appLang) {
  return tf('hours.dayCount', { n }, lang);
}

/**
 * The grid's summary line.
 * @param {{ month: string, n: number, saved: number, filled: number, total: string }} v
 * @param {string} [lang]
 */
export function summaryText({ month, n, saved, filled, total }, lang = appLang) {
  return tf('hours.summary', { month, n, saved, filled, total }, lang);
}

/**
 * One line of the list a save refuses with, in the interface language.
 * @param {'unreadable' | 'range' | 'noContract' | 'notCovering'} reason
 * @param {string} date
 * @param {string} [typed] the refused hours text, for unreadable hours
 * @param {string} [lang]
 */
export function blockedLineText(reason, date, typed = '', lang = appLang) {
  return tf(`hours.blocked.${reason}`, { date, typed }, lang);
}
