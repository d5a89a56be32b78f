// @ts-check
// The engine's notion of "now", replaceable by unit tests.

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
