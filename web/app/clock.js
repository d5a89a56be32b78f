// @ts-check
// The page's one notion of "now": the engine takes dates and years as
// arguments, and this is where they come from. Unit tests replace it.

/** @type {() => Date} */
let clock = () => new Date();

/** @param {() => Date} fn */
export function setClock(fn) {
  clock = fn;
}

export function now() {
  return clock();
}

export function currentYear() {
  return now().getFullYear();
}

/**
 * Identifier of a new contract or reserve request: the current time in
 * milliseconds followed by the hexadecimal fraction digits of a random number.
 */
export function newId() {
  return `${now().getTime()}${Math.random().toString(16).slice(2)}`;
}

/**
 * The month of a date (the clock's by default), YYYY-MM.
 * @param {Date} [date]
 */
export function currentMonth(date = now()) {
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}`;
}
