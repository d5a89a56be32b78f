// @ts-check
// Per-contract pension (BVG/LPP) preferences and the rule a day applies.
import { numberOrZero } from './num.js';
import { addDays } from './dates.js';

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

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/;

/** @param {string} text a YYYY-MM-DD text naming a day of the calendar (not 2026-02-30) */
function isCalendarDate(text) {
  if (!DATE_TEXT.test(text)) return false;
  const d = new Date(`${text}T00:00:00Z`);
  return !Number.isNaN(d.getTime()) && d.toISOString().slice(0, 10) === text;
}

/**
 * The date `months` calendar months after a YYYY-MM-DD date, on the last day of the month
 * when that month is shorter (30 November + 3 months = 28 February).
 * @param {string} date
 * @param {number} months
 */
function monthsLater(date, months) {
  const [y, m, d] = date.split('-').map(Number);
  const lastDay = new Date(Date.UTC(y, m - 1 + months + 1, 0)).getUTCDate();
  return new Date(Date.UTC(y, m - 1 + months, Math.min(d, lastDay))).toISOString().slice(0, 10);
}

/** Weeks of a short mission without BVG: it is due from the 14th week of the mission. */
export const SHORT_MISSION_WAITING_WEEKS = 13;

/**
 * The temp-work agreement (art. 31): BVG is due from the first day only for a mission planned
 * for more than three months (or a worker who supports children); otherwise from the 14th week
 * of the mission. For a mission planned for three months or less (its end, as the contract
 * states it, comes before the same day three months after its start) with the automatic
 * pension choice (subject, automatic mode), this gives the first day BVG is due: the start
 * plus 13 weeks, counted from the mission's first day (start 2026-03-01: from 2026-05-31). Null
 * when BVG is due from the first day: a longer mission, an open end (empty text), dates that
 * do not read as dates, or the user's own choice (not subject: never; exception mode: the
 * worker's own conditions, e.g. with children, from the first day).
 * @param {Partial<Contract> | null | undefined} contract
 * @param {LppPreferences | null | undefined} prefs the contract's pension preferences
 * @returns {string | null} YYYY-MM-DD
 */
export function shortMissionBvg(contract, prefs) {
  if (!contract || typeof contract !== 'object') return null;
  const start = String(contract.start ?? '');
  const end = String(contract.end ?? '');
  if (!isCalendarDate(start) || !isCalendarDate(end) || end < start) return null;
  if (end >= monthsLater(start, 3)) return null;
  const rule = lppRule(prefs, {});
  if (rule.subject !== 'yes' || rule.mode !== 'auto') return null;
  return addDays(start, SHORT_MISSION_WAITING_WEEKS * 7);
}
