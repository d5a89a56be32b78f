// @ts-check
// Lenient number reading shared by the store and the engine.

/**
 * JavaScript's own number conversion: "" and null read 0, true reads 1,
 * "5,3" and objects read NaN.
 * @param {unknown} value
 * @returns {number}
 */
export function readNumber(value) {
  return Number(value);
}

/**
 * The value as a finite number, or undefined when it does not read as one.
 * @param {unknown} value
 * @returns {number | undefined}
 */
export function finiteOrUndefined(value) {
  const n = Number(value);
  return Number.isFinite(n) ? n : undefined;
}

/**
 * The value as a number, 0 when it does not read as a finite number.
 * @param {unknown} value
 */
export function numberOrZero(value) {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * Rounds to two decimals, half away from zero, on the decimal text so that
 * 1.005 gives 1.01 rather than 1.
 * @param {number} value
 */
export function round2(value) {
  if (!Number.isFinite(value)) return value;
  const sign = value < 0 ? -1 : 1;
  const shifted = Math.round(Number(`${Math.abs(value)}e2`));
  return (sign * Number(`${shifted}e-2`)) || 0;
}
