// @ts-check
// The engine's operations that change the record end with a full render; the
// page registers its render() here so the engine stays free of the views.

/** @type {(() => void) | null} */
let hook = null;

/** @param {(() => void) | null | undefined} fn */
export function setRenderHook(fn) {
  hook = typeof fn === 'function' ? fn : null;
}

export function runRenderHook() {
  hook?.();
}
