// window.__TAVORIN__: the shell's operations for page scripts (placed after bridge.js).
(() => {
  'use strict';
  const internals = window.__TAVORIN_INTERNALS__;
  if (!internals || window.__TAVORIN__) {
    return;
  }
  const { invoke } = internals;
  Object.defineProperty(window, '__TAVORIN__', {
    value: Object.freeze({
      invoke,
      opener: Object.freeze({
        openUrl: (url) => invoke('plugin:opener|open_url', { url: String(url) }),
      }),
    }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
