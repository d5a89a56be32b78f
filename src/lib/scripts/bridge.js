// Command bridge of the Tavorin shell, placed into the page before the page's own scripts.
// window.__TAVORIN_INTERNALS__.invoke(cmd, args) sends { cmd, args } to the shell's "tavorin"
// script message handler and returns a promise of the shell's reply (rejected when the shell
// refuses or fails the command).
(() => {
  'use strict';
  if (window.__TAVORIN_INTERNALS__) {
    return;
  }
  const invoke = (cmd, args = {}) => {
    const channel = window.webkit?.messageHandlers?.tavorin;
    if (!channel) {
      return Promise.reject(new Error('shell bridge unavailable'));
    }
    return channel.postMessage({ cmd: String(cmd), args });
  };
  Object.defineProperty(window, '__TAVORIN_INTERNALS__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
