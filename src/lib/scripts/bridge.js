// Command bridge of the Tavorin shell, placed into the page before the page's own scripts.
// window.__TAVORIN_INTERNALS__.invoke(cmd, args) sends { cmd, args } to the shell and returns a
// promise of the shell's reply (rejected when the shell refuses or fails the command). On
// WebKitGTK the "tavorin" script message handler answers each message itself; on WebView2 the
// message carries an id and the shell's web message { id, value } or { id, error } answers it.
(() => {
  'use strict';
  if (window.__TAVORIN_INTERNALS__) {
    return;
  }
  const webview = window.chrome?.webview;
  const waiting = new Map();
  let lastId = 0;
  if (webview && !window.webkit?.messageHandlers?.tavorin) {
    webview.addEventListener('message', (event) => {
      const answer = event.data;
      const entry = answer && typeof answer === 'object' ? waiting.get(answer.id) : undefined;
      if (!entry) {
        return;
      }
      waiting.delete(answer.id);
      if ('error' in answer) {
        entry.reject(new Error(String(answer.error)));
      } else {
        entry.resolve(answer.value);
      }
    });
  }
  const invoke = (cmd, args = {}) => {
    const channel = window.webkit?.messageHandlers?.tavorin;
    if (channel) {
      return channel.postMessage({ cmd: String(cmd), args });
    }
    if (webview) {
      const id = ++lastId;
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject });
        webview.postMessage({ id, cmd: String(cmd), args });
      });
    }
    return Promise.reject(new Error('shell bridge unavailable'));
  };
  Object.defineProperty(window, '__TAVORIN_INTERNALS__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
