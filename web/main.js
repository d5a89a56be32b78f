// Wires the page: language, record, controls, first render. Every operation
// that markup or tests call is exposed on window.
import * as store from './store/store.js';
import * as fmt from './ui/format.js';
import { euro, h, monthLabel, dayName, currentMonth, esc, t, localeForLang } from './ui/format.js';
import { render } from './ui/render.js';
import { show, go, mobileGo, toggleMobileMore, closeMobileMore, wireFrame } from './ui/frame.js';
import {
  settleLanguage,
  applyLanguage,
  setAppLanguage,
  setLanguageRender,
  fillMonthSelects,
  translateUiLiteral,
  translateUiTree,
  onLanguageChange,
} from './ui/i18n.js';
import { wireLanguageSwitch } from './ui/lang-switch.js';
import { wireContact, paintContact, composeContactMessage, contactMailtoUrl, openContact, closeContact } from './ui/contact.js';

function start() {
  settleLanguage();
  store.load();
  fillMonthSelects();
  setLanguageRender(render);
  wireFrame();
  wireLanguageSwitch();
  wireContact();
  onLanguageChange({ after: paintContact });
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
  localeForLang,
  setAppLanguage,
  applyLanguage,
  translateUiLiteral,
  translateUiTree,
  composeContactMessage,
  contactMailtoUrl,
  openContact,
  closeContact,
});
Object.defineProperty(window, 'data', { get: () => store.data, configurable: true });
Object.defineProperty(window, 'appLang', { get: () => fmt.appLang, configurable: true });

start();
