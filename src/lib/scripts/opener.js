// Link opener of the Tavorin shell: clicks on links that lead out of the application are
// handed to the system's handlers instead of navigating the window.
// At click time it calls window.__TAVORIN_INTERNALS__.invoke('plugin:opener|open_url', { url })
// (defined by bridge.js) and does not wait for the answer; a test can define that global as a
// stub before or after loading this file.
(() => {
  'use strict';
  const OUTSIDE_SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];
  // SVG links expose href and target as animated strings.
  const text = (value) => (typeof value === 'string' ? value : (value?.baseVal ?? ''));

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) {
      return;
    }
    const link = event
      .composedPath()
      .find((node) => typeof node.nodeName === 'string' && node.nodeName.toUpperCase() === 'A');
    const href = link ? text(link.href) : '';
    if (!href) {
      return;
    }
    if (text(link.target) !== '_blank' && !event.ctrlKey && !event.shiftKey) {
      return;
    }
    let url;
    try {
      url = new URL(href, document.baseURI);
    } catch {
      return;
    }
    if (!OUTSIDE_SCHEMES.includes(url.protocol)) {
      return;
    }
    event.preventDefault();
    try {
      Promise.resolve(
        window.__TAVORIN_INTERNALS__.invoke('plugin:opener|open_url', { url: url.href }),
      ).catch(() => {});
    } catch {
      // No bridge: nothing to open with.
    }
  });
})();
