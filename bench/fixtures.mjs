// Generated records for the benchmarks: one saved day per calendar day over a
// number of years, six contracts (some overlapping) with pension preferences of
// every kind, allowances and reserve requests. Deterministic for a given size.
import { LPP_PREFIX, STORE, defaultData, lppKey } from '../web/store/store.js';
import { SETTINGS_2026 as SETTINGS } from '../tests/web/fixtures.mjs';

export { STORE, LPP_PREFIX };

const AGENCIES = ['Baumont AG', 'Khronos', 'Helvetia Temp', 'Jura Interim', 'Léman Staff', 'Ticino Lavoro'];

/** One pension preference of each kind, so every branch of the day rule runs. */
const PREFERENCES = [
  { subject: 'yes', mode: 'auto', coordException: false, coord: '', rate: '' },
  { subject: 'yes', mode: 'exception', coordException: false, coord: '', rate: '8.5' },
  { subject: 'yes', mode: 'exception', coordException: true, coord: '15', rate: '' },
  { subject: 'no', mode: 'auto', coordException: false, coord: '', rate: '' },
  { subject: 'yes', mode: 'exception', coordException: true, coord: '10.5', rate: '9' },
  null, // no stored preferences
];

/** Small deterministic generator (mulberry32). */
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const iso = (ms) => new Date(ms).toISOString().slice(0, 10);
const DAY = 86400000;

/**
 * @param {number} years
 * @param {{ firstYear?: number, contracts?: number }} [options]
 * @returns {{ record: ReturnType<typeof defaultData>, lpp: Record<string, string>, storage: Record<string, string> }}
 */
export function generateBenchData(years, { firstYear = 2016, contracts: count = 6 } = {}) {
  const rnd = random(years * 7919 + count);
  const first = Date.UTC(firstYear, 0, 1, 12);
  const last = Date.UTC(firstYear + years, 0, 1, 12) - DAY;
  const span = Math.round((last - first) / DAY) + 1;

  // Consecutive missions, each overlapping the next by two weeks.
  const contracts = [];
  for (let i = 0; i < count; i++) {
    const startDay = Math.floor((i * span) / count);
    const endDay = Math.min(span - 1, Math.floor(((i + 1) * span) / count) - 1 + (i < count - 1 ? 14 : 0));
    contracts.push({
      id: `bench${i}`,
      agency: AGENCIES[i % AGENCIES.length],
      customerCompany: `Client ${i}`,
      companyStreet: '',
      companyCity: '',
      customerName: '',
      reportEmail: '',
      orderNumber: String(1000 + i),
      siteNumber: '',
      reportTemplate: i % 2 ? 'khronos' : 'baumont',
      start: iso(first + startDay * DAY),
      end: iso(first + endDay * DAY),
      rate: 30 + i * 1.75,
      paySettings: { ...SETTINGS, bvgCoord: i % 3 ? 12.1 : 11.75, limit: i === 2 ? 42 : 45 },
      bvgCoordManual: i === 4,
      mealAllowance: i % 2 ? 15 : 0,
      travelAllowance: 8 + i,
      otherAllowance: i === 5 ? 3.5 : 0,
    });
  }

  const days = [];
  for (let d = 0; d < span; d++) {
    const ms = first + d * DAY;
    const weekday = new Date(ms).getUTCDay();
    const covering = contracts.filter((c) => c.start <= iso(ms) && iso(ms) <= c.end);
    // Most days name their contract; some rely on the single covering one.
    const named = covering.length > 1 || rnd() < 0.8;
    const c = covering[Math.floor(rnd() * covering.length)] ?? contracts[0];
    days.push({
      date: iso(ms),
      hours: weekday === 0 ? 4 : weekday === 6 ? 5 : 8 + Math.round(rnd() * 10) / 4,
      note: rnd() < 0.1 ? 'chantier' : '',
      contractId: named ? c.id : '',
      mealEligible: rnd() < 0.9,
      travelEligible: rnd() < 0.95,
      otherEligible: true,
    });
  }

  const reserveRequests = [];
  for (let m = 0; m < years * 12; m += 2) {
    const date = new Date(Date.UTC(firstYear, m, 15, 12));
    reserveRequests.push({
      id: `req${m}`,
      date: iso(date.getTime()),
      type: m % 4 ? 'thirteenth' : 'holiday',
      contractId: contracts[Math.floor((m / (years * 12)) * count)].id,
      amount: 250 + (m % 5) * 50,
      status: m % 3 ? 'paid' : 'requested',
      note: '',
    });
  }
  reserveRequests.reverse();

  const record = defaultData();
  record.contracts = contracts;
  record.days = days;
  record.reserveRequests = reserveRequests;

  /** @type {Record<string, string>} */
  const lpp = {};
  contracts.forEach((c, i) => {
    const prefs = PREFERENCES[i % PREFERENCES.length];
    const key = lppKey(c.agency, c.start);
    if (prefs && key) lpp[key] = JSON.stringify({ ...prefs, fields: {} });
  });

  return { record, lpp, storage: { [STORE]: JSON.stringify(record), ...lpp } };
}
