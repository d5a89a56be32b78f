// Shared fixtures of the payroll tests.
import assert from 'node:assert/strict';

/** Amounts are compared to the worked examples within this tolerance. */
export const TOL = 1e-6;

/** @param {number} actual @param {number} expected @param {string} [what] */
export const near = (actual, expected, what = '') =>
  assert.ok(Math.abs(actual - expected) <= TOL, `${what}: ${actual} is not ${expected}`);

/** The default pay settings of a 2026 contract at 35.50 CHF/h. */
export const SETTINGS_2026 = Object.freeze({
  limit: 45,
  ot: 25,
  bvgCoord: 12.1,
  bvgRate: 10,
  ahv: 5.3,
  alv: 1.1,
  nbu: 2.86,
  ktg: 0.4,
  vollzug: 0.4,
  holiday: 13.04,
  public: 2.77,
  thirteenth: 8.33,
});
