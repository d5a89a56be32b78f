import { test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, useStorage, writeKey, readKey } from '../../web/store/storage.js';
import * as store from '../../web/store/store.js';

const DEFAULT_SETTINGS = {
  limit: 45, ot: 25, bvgBasis: 23.4, bvgRate: 10, ahv: 5.3, alv: 1.1, nbu: 2.86, ktg: 0.4,
  vollzug: 0.4, holiday: 13.04, public: 2.77, thirteenth: 8.33,
};

/** Loads `stored` (a value to serialise, or raw text) from a fresh storage. */
function loadFrom(stored) {
  useStorage(memoryStorage());
  if (stored !== undefined) writeKey(store.STORE, typeof stored === 'string' ? stored : JSON.stringify(stored));
  return store.load();
}

const minimal = (extra = {}) => ({ contracts: [], days: [], ...extra });

test('load: unusable stored values give the default record and write nothing', () => {
  for (const stored of [undefined, 'not json', '[]', '{"contracts":[]}', '{"days":[]}', '{"contracts":{},"days":[]}', 'null']) {
    const record = loadFrom(stored);
    assert.deepEqual(record, store.defaultData(), `stored: ${stored}`);
    assert.equal(readKey(store.STORE), stored === undefined ? null : stored, 'stored text left in place');
  }
});

test('load: a minimal record gets every default', () => {
  const record = loadFrom(minimal());
  assert.deepEqual(record, store.defaultData());
  assert.deepEqual(Object.keys(record), ['profile', 'onboarding', 'contracts', 'days', 'settings', 'payment', 'reportProfile', 'reserveRequests']);
});

test('load: settings are cleaned and old values repaired', () => {
  const cases = [
    { name: 'limit 40 becomes 45', settings: { limit: 40 }, expect: { limit: 45 } },
    { name: 'limit "40" reads as 40', settings: { limit: '40' }, expect: { limit: 45 } },
    { name: 'limit 40.5 stays', settings: { limit: 40.5 }, expect: { limit: 40.5 } },
    { name: 'old shares are raised', settings: { holiday: 10.4, public: 2.19, thirteenth: 7.7 }, expect: { holiday: 13.04, public: 2.77, thirteenth: 8.33 } },
    { name: 'one share 0.08 away keeps all three', settings: { holiday: 10.47, public: 2.19, thirteenth: 7.7 }, expect: { holiday: 10.47, public: 2.19, thirteenth: 7.7 } },
    { name: 'bvg without bvgBasis', settings: { bvg: 7, bvgRate: 4 }, expect: { bvgBasis: 23.4, bvgRate: 10 } },
    { name: 'bvg with a bvgBasis keeps both', settings: { bvg: 7, bvgBasis: 20, bvgRate: 4 }, expect: { bvgBasis: 20, bvgRate: 4 } },
    { name: 'empty text reads 0', settings: { ahv: '' }, expect: { ahv: 0 } },
    { name: 'null reads 0', settings: { alv: null }, expect: { alv: 0 } },
    { name: 'decimal comma falls back', settings: { nbu: '2,5' }, expect: { nbu: 2.86 } },
    { name: 'numeric text is taken', settings: { ktg: '0.55' }, expect: { ktg: 0.55 } },
    { name: 'an object falls back', settings: { ot: { x: 1 } }, expect: { ot: 25 } },
    { name: 'settings missing', settings: undefined, expect: {} },
  ];
  for (const c of cases) {
    const record = loadFrom(minimal({ settings: c.settings }));
    assert.deepEqual(record.settings, { ...DEFAULT_SETTINGS, ...c.expect }, c.name);
  }
});

test('load: contracts are completed, pay settings built from the cleaned settings', () => {
  const record = loadFrom(
    minimal({
      settings: { bvg: 1, limit: 40, ahv: '5.1' },
      contracts: [
        { id: 'a', agency: 'A', rate: 30, start: '2026-01-01', end: '2026-12-31' },
        { id: 'b', agency: 'B', start: '2026-01-01', end: '2026-12-31', customerName: 'Kept' },
        { id: 'c', agency: 'C', rate: 0, paySettings: { limit: 38 }, reportTemplate: 'khronos' },
      ],
    }),
  );
  const [a, b, c] = record.contracts;
  assert.equal(a.paySettings.bvgCoord, 6.6);
  assert.equal(b.paySettings.bvgCoord, 12.1);
  assert.deepEqual(a.paySettings, {
    limit: 45, ot: 25, bvgCoord: 6.6, bvgRate: 10, ahv: 5.1, alv: 1.1, nbu: 2.86, ktg: 0.4,
    vollzug: 0.4, holiday: 13.04, public: 2.77, thirteenth: 8.33,
  });
  for (const field of store.CONTRACT_TEXT_FIELDS) assert.equal(typeof a[field], 'string', field);
  assert.equal(b.customerName, 'Kept');
  assert.deepEqual(c.paySettings, { limit: 38 }, 'stored pay settings are not touched');
  assert.equal(c.reportTemplate, 'khronos');
});

test('load: sub-records are overlaid, unknown members carried, days untouched', () => {
  const days = [{ date: '2026-03-02', hours: '8', weird: true }];
  const record = loadFrom(
    minimal({
      days,
      profile: { firstName: 'Ana' },
      onboarding: { completed: true },
      payment: { holiday: 'paid' },
      reserveRequests: 'nope',
      futureField: { x: 1 },
    }),
  );
  assert.equal(record.profile.firstName, 'Ana');
  assert.equal(record.profile.city, '');
  assert.deepEqual(record.onboarding, { completed: true, dismissed: false });
  assert.deepEqual(record.payment, { holiday: 'paid', thirteenth: 'held' });
  assert.deepEqual(record.reserveRequests, []);
  assert.deepEqual(record.days, days);
  assert.deepEqual(record.futureField, { x: 1 });
  store.save();
  assert.deepEqual(JSON.parse(readKey(store.STORE)).futureField, { x: 1 }, 'unknown members are written back');
});

test('save writes compact JSON; a refused write alerts and keeps the record', () => {
  loadFrom(minimal());
  store.data.profile.firstName = 'Lea';
  assert.equal(store.save(), true);
  // The record's members in order, then the stamp of the save.
  const text = readKey(store.STORE);
  assert.ok(text.startsWith(`${JSON.stringify(store.data).slice(0, -1)},"tavorinSave":{"revision":`), text);
  assert.ok(!text.includes('\n'));
  assert.deepEqual(store.load(), JSON.parse(JSON.stringify(store.data)), 'the stamp is not part of the loaded record');

  const alerts = [];
  const full = memoryStorage();
  full.setItem = () => {
    throw new DOMException('quota', 'QuotaExceededError');
  };
  useStorage(full);
  const previousAlert = globalThis.alert;
  globalThis.alert = (msg) => alerts.push(msg);
  try {
    store.data.profile.firstName = 'Mia';
    assert.equal(store.save(), false);
  } finally {
    globalThis.alert = previousAlert;
  }
  assert.deepEqual(alerts, ['Impossible d’enregistrer localement. Exportez une sauvegarde.']);
  assert.equal(store.data.profile.firstName, 'Mia');
});

test('pension preference keys fold case and surrounding spaces', () => {
  const cases = [
    ['Baumont AG', '2026-01-05', 'tavorin-lpp-contract-v1:baumont%20ag|2026-01-05'],
    ['  BAUMONT ag ', '2026-01-05', 'tavorin-lpp-contract-v1:baumont%20ag|2026-01-05'],
    ['Crédit & Co', '2025-03-01', 'tavorin-lpp-contract-v1:cr%C3%A9dit%20%26%20co|2025-03-01'],
    ['', '2026-01-05', null],
    ['   ', '2026-01-05', null],
    ['Baumont AG', '', null],
    [undefined, undefined, null],
  ];
  for (const [agency, start, key] of cases) assert.equal(store.lppKey(agency, start), key, `${agency} ${start}`);
});
