// window.__TAVORIN__: the shell's operations for page scripts (placed after bridge.js).
(() => {
  'use strict';
  const internals = window.__TAVORIN_INTERNALS__;
  if (!internals || window.__TAVORIN__) {
    return;
  }
  const { invoke } = internals;
  // The record is asked for as the page begins to load, so that the shell reads it while the
  // page is parsed and laid out; the page's start-up takes this answer, once.
  let startRecord;
  try {
    startRecord = invoke('app|record_load');
    startRecord.catch(() => {});
  } catch {
    startRecord = null;
  }
  const takeStartRecord = () => {
    const answer = startRecord ?? invoke('app|record_load');
    startRecord = null;
    return answer;
  };
  Object.defineProperty(window, '__TAVORIN__', {
    value: Object.freeze({
      invoke,
      takeStartRecord,
      opener: Object.freeze({
        openUrl: (url) => invoke('plugin:opener|open_url', { url: String(url) }),
      }),
    }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
