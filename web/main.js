// Wires the page: language, record, controls, first render. Every operation
// that markup or tests call is exposed on window.
import * as store from './store/store.js';
import { euro, h, monthLabel, dayName, currentMonth, esc, t } from './ui/format.js';
import { render } from './ui/render.js';
import { show, go, mobileGo, toggleMobileMore, closeMobileMore, wireFrame } from './ui/frame.js';
import { settleLanguage, applyLanguage, setAppLanguage, setLanguageRender, fillMonthSelects, translateUiLiteral } from './ui/i18n.js';

const CONTACT_ADDRESS = 'contact@tavorin.ch';

function start() {
  settleLanguage();
  store.load();
  fillMonthSelects();
  setLanguageRender(render);
  wireFrame();
  for (const el of document.querySelectorAll('.footer-contact-address')) el.textContent = `✉ ${CONTACT_ADDRESS}`;
  render();
  applyLanguage();
}

Object.assign(window, {
  render,
  show,
  go,
  mobileGo,
  toggleMobileMore,
  closeMobileMore,
  save: store.save,
  t,
  euro,
  h,
  monthLabel,
  dayName,
  currentMonth,
  esc,
  setAppLanguage,
  translateUiLiteral,
});
Object.defineProperty(window, 'data', { get: () => store.data, configurable: true });

start();
