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
