// @ts-check
// Calendar helpers. Weekday and week arithmetic reads the UTC fields of the
// date taken at 12:00 UTC, so that no time zone can shift a day.

/**
 * @param {string} date YYYY-MM-DD
 * @returns {Date}
 */
export function dateObj(date) {
  return new Date(`${date}T12:00:00Z`);
}

/**
 * ISO 8601 week key: week-numbering year, "-W", week number without a
 * leading zero (2024-12-30 → "2025-W1", 2021-01-01 → "2020-W53").
 * @param {string} date YYYY-MM-DD
 * @returns {string}
 */
export function weekKey(date) {
  const d = dateObj(date);
  if (Number.isNaN(d.getTime())) return '';
  const weekday = (d.getUTCDay() + 6) % 7; // Monday 0 … Sunday 6
  const thursday = new Date(d.getTime() + (3 - weekday) * 86400000);
  const year = thursday.getUTCFullYear();
  const dayOfYear = Math.floor((thursday.getTime() - Date.UTC(year, 0, 1, 12)) / 86400000) + 1;
  return `${year}-W${Math.ceil(dayOfYear / 7)}`;
}

/**
 * YYYY-MM-DD of a Date, read in UTC.
 * @param {Date} d
 */
export function isoDateUTC(d) {
  return d.toISOString().slice(0, 10);
}

/**
 * Adds whole days to a YYYY-MM-DD date.
 * @param {string} date
 * @param {number} days
 */
export function addDays(date, days) {
  return isoDateUTC(new Date(dateObj(date).getTime() + days * 86400000));
}

const FIRST_MONTH = '2000-01';
const LAST_MONTH = '2100-12';

/**
 * The months a month choice offers, in order: from January two years before the current one,
 * or the earliest month in use when earlier, to twelve months after the current one, or the
 * latest month in use when later; never outside January 2000 to December 2100. Texts that are
 * no YYYY-MM month are left out.
 * @param {Iterable<string>} inUse months the record and the views use
 * @param {string} current the current month, YYYY-MM
 * @param {{ yearsBack?: number, monthsAhead?: number }} [reach]
 * @returns {string[]}
 */
export function monthSpan(inUse, current, { yearsBack = 2, monthsAhead = 12 } = {}) {
  const valid = (/** @type {unknown} */ m) => typeof m === 'string' && /^\d{4}-(0[1-9]|1[0-2])$/.test(m) && m >= FIRST_MONTH && m <= LAST_MONTH;
  const [cy, cm] = (valid(current) ? current : '2026-01').split('-').map(Number);
  const index = (/** @type {string} */ m) => Number(m.slice(0, 4)) * 12 + Number(m.slice(5, 7)) - 1;
  let from = Math.max(index(FIRST_MONTH), (cy - yearsBack) * 12);
  let to = Math.min(index(LAST_MONTH), cy * 12 + cm - 1 + monthsAhead);
  for (const m of inUse) {
    if (!valid(m)) continue;
    from = Math.min(from, index(m));
    to = Math.max(to, index(m));
  }
  const out = [];
  for (let i = from; i <= to; i++) out.push(`${Math.floor(i / 12)}-${String((i % 12) + 1).padStart(2, '0')}`);
  return out;
}
