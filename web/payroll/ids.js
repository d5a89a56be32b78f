// @ts-check
// Identifiers of contracts and reserve requests: the current time in
// milliseconds followed by the hexadecimal fraction digits of a random number.
import { now } from './clock.js';

export function newId() {
  return `${now().getTime()}${Math.random().toString(16).slice(2)}`;
}
