// The render cycle: recomputes every figure from the record and rewrites every view.
import { applyLanguage } from './i18n.js';

/** @type {Array<() => void>} */
const steps = [];

/**
 * Registers the view steps of the cycle, in order. The cycle runs them and
 * ends with the language pass.
 * @param {Array<() => void>} list
 */
export function setRenderSteps(list) {
  steps.splice(0, steps.length, ...list);
}

export function render() {
  for (const step of steps) step();
  applyLanguage();
}
