// @ts-check
// The one redraw channel. Views, dialogs and the language switch ask for a
// redraw; the page registers what a redraw is (the full render cycle) once at
// start. A request made while a redraw runs is served by one more pass after
// it, never by a nested one.

/** @type {(() => void) | null} */
let renderer = null;
let drawing = false;
let again = false;

/** @param {(() => void) | null} fn */
export function setRenderer(fn) {
  renderer = typeof fn === 'function' ? fn : null;
}

/** Redraws every view from the record, now. Before start-up has registered the renderer it does nothing. */
export function requestRender() {
  if (!renderer) return;
  if (drawing) {
    again = true;
    return;
  }
  drawing = true;
  try {
    // One extra pass at most: a render that asks again each time must not loop.
    let passes = 0;
    do {
      again = false;
      renderer();
    } while (again && ++passes < 2);
  } finally {
    drawing = false;
    again = false;
  }
}
