// Vacation and 13th-month reserves: earned, requested, paid, balances, and the
// operations on the request list.
import { describe, test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage, readKey, useStorage } from '../../web/store/storage.js';
import { STORE, data, defaultData, setData } from '../../web/store/store.js';
import { setClock } from '../../web/payroll/clock.js';
import { round2 } from '../../web/payroll/num.js';
import * as p from '../../web/payroll/index.js';
import { near, SETTINGS_2026 as SETTINGS } from './fixtures.mjs';

// The reference month's shares (259 h, 57 h overtime, 35.50 CHF/h, 2026 defaults).
const HOLIDAY_EARNED = 955.676493;
const THIRTEENTH_EARNED = 707.008077;

const makeContract = (over = {}) => ({
  id: 'c1',
  agency: 'Baumont AG',
  start: '2026-09-01',
  end: '2026-09-30',
  rate: 35.5,
  paySettings: { ...SETTINGS },
  ...over,
});
const day = (date, hours, contractId = 'c1') => ({
  date,
  hours,
  note: '',
  contractId,
  mealEligible: true,
  travelEligible: true,
  otherEligible: true,
});

function referenceMonthDays(contractId = 'c1') {
  const days = [day('2026-09-01', 8, contractId), day('2026-09-02', 8, contractId), day('2026-09-03', 6, contractId)];
  for (const first of [7, 14, 21])
    for (let i = 0; i < 5; i++) days.push(day(`2026-09-${String(first + i).padStart(2, '0')}`, 12, contractId));
  days.push(day('2026-09-28', 20, contractId), day('2026-09-29', 20, contractId), day('2026-09-30', 17, contractId));
  return days;
}

const request = (over = {}) => ({
  id: 'r1',
  date: '2026-10-01',
  type: 'holiday',
  contractId: 'c1',
  amount: 500,
  status: 'requested',
  note: '',
  ...over,
});

function useRecord({ contracts = [makeContract()], days = referenceMonthDays(), reserveRequests = [] } = {}) {
  const record = defaultData();
  record.contracts = contracts;
  record.days = days;
  record.reserveRequests = reserveRequests;
  setData(record);
}

let renders = 0;
const dialogs = [];
let confirmAnswer = true;
beforeEach(() => {
  useStorage(memoryStorage());
  setClock(() => new Date(2026, 9, 15, 12));
  renders = 0;
  dialogs.length = 0;
  p.setRenderHook(() => renders++);
  globalThis.alert = (m) => dialogs.push(['alert', m]);
  globalThis.confirm = (m) => (dialogs.push(['confirm', m]), confirmAnswer);
  useRecord();
});
afterEach(() => {
  delete globalThis.alert;
  delete globalThis.confirm;
});

describe('reserveStats', () => {
  test('a vacation request, waiting and then paid', () => {
    useRecord({ reserveRequests: [request()] });
    let s = p.reserveStats();
    near(s.holidayEarned, HOLIDAY_EARNED, 'holidayEarned');
    near(s.thirteenthEarned, THIRTEENTH_EARNED, 'thirteenthEarned');
    assert.equal(round2(s.holidayEarned), 955.68);
    assert.equal(round2(s.thirteenthEarned), 707.01);
    assert.deepEqual([s.holidayRequested, s.holidayPaid], [500, 0]);
    near(s.holidayBalance, HOLIDAY_EARNED, 'a waiting request lowers no balance');

    assert.equal(p.markReservePaid('r1'), true);
    s = p.reserveStats();
    assert.deepEqual([s.holidayRequested, s.holidayPaid], [500, 500]);
    near(s.holidayBalance, HOLIDAY_EARNED - 500, 'holidayBalance');
    assert.equal(round2(s.holidayBalance), 455.68);
    assert.equal(round2(s.totalBalance), 1162.68);
  });

  test('a paid 13th-month request above what was earned gives a negative balance', () => {
    useRecord({ reserveRequests: [request({ type: 'thirteenth', amount: 800, status: 'paid' })] });
    const s = p.reserveStats();
    near(s.thirteenthBalance, THIRTEENTH_EARNED - 800, 'thirteenthBalance');
    assert.equal(round2(s.thirteenthBalance), -92.99);
  });

  test('odd stored amounts and types', () => {
    useRecord({
      reserveRequests: [
        request({ id: 'a', amount: -50, status: 'paid' }),
        request({ id: 'b', amount: 'x', status: 'paid' }),
        request({ id: 'c', amount: '20.5', status: 'paid' }),
        request({ id: 'd', type: 'bonus', amount: 99, status: 'paid' }),
      ],
    });
    const s = p.reserveStats();
    assert.deepEqual([s.holidayRequested, s.holidayPaid, s.thirteenthRequested, s.thirteenthPaid], [20.5, 20.5, 0, 0]);
  });

  test('earned amounts do not depend on the payment choices', () => {
    data.payment = { holiday: 'paid', thirteenth: 'paid' };
    near(p.reserveStats().holidayEarned, HOLIDAY_EARNED, 'holidayEarned');
  });
});

describe('summary by contract', () => {
  test('earned and paid per saved contract; a request without contract counts only globally', () => {
    const a = makeContract();
    const b = makeContract({ id: 'c2', agency: 'Khronos', start: '2026-10-01', end: '2026-10-31' });
    useRecord({
      contracts: [a, b],
      reserveRequests: [
        request({ id: 'r1', amount: 100, status: 'paid' }),
        request({ id: 'r2', contractId: '', amount: 50, status: 'paid' }),
        request({ id: 'r3', contractId: 'removed', amount: 25, status: 'paid' }),
        request({ id: 'r4', type: 'thirteenth', amount: 40, status: 'requested' }),
      ],
    });
    const rows = p.reserveContractSummary();
    assert.deepEqual(
      rows.map((r) => r.contract.id),
      ['c1', 'c2'],
    );
    near(rows[0].holidayEarned, HOLIDAY_EARNED, 'earned');
    assert.deepEqual([rows[0].holidayPaid, rows[0].thirteenthPaid], [100, 0]);
    near(rows[0].balance, HOLIDAY_EARNED - 100 + THIRTEENTH_EARNED, 'balance');
    assert.deepEqual([rows[1].holidayEarned, rows[1].holidayPaid, rows[1].balance], [0, 0, 0]);
    assert.equal(p.reserveStats().holidayPaid, 175);
  });
});

describe('request operations', () => {
  test('adding: amount rounded, texts defaulted and trimmed, saved, rendered', () => {
    const r = p.addReserveRequest({ date: '2026-10-05', contractId: 'c1', amount: '120.004', note: '  par e-mail ' });
    assert.ok(r);
    assert.deepEqual(
      { ...r, id: '' },
      {
        id: '',
        date: '2026-10-05',
        type: 'holiday',
        contractId: 'c1',
        amount: 120,
        status: 'requested',
        note: 'par e-mail',
      },
    );
    assert.match(r.id, /^\d+[0-9a-f]*$/);
    assert.equal(data.reserveRequests.length, 1);
    assert.deepEqual(JSON.parse(readKey(STORE)).reserveRequests, [r]);
    assert.equal(renders, 1);
  });

  test('an invalid amount is refused with an alert and nothing saved', () => {
    for (const amount of ['', 'abc', 0, '-5', Infinity, undefined]) {
      assert.equal(p.addReserveRequest({ date: '2026-10-05', amount }), null, String(amount));
    }
    assert.equal(dialogs.length, 6);
    assert.ok(dialogs.every(([kind, m]) => kind === 'alert' && m === 'Indiquez un montant valide.'));
    assert.equal(data.reserveRequests.length, 0);
    assert.equal(readKey(STORE), null);
    assert.equal(renders, 0);
  });

  test('the list stays newest first; equal dates keep the order of addition; no date last', () => {
    const add = (date, note) => p.addReserveRequest({ date, amount: 10, note });
    add('2026-03-01', 'march');
    add('', 'undated');
    add('2026-05-01', 'may-1');
    add('2026-05-01', 'may-2');
    add('2026-04-01', 'april');
    assert.deepEqual(
      data.reserveRequests.map((r) => r.note),
      ['may-1', 'may-2', 'april', 'march', 'undated'],
    );
  });

  test('status changes; an unknown id does nothing', () => {
    useRecord({ reserveRequests: [request({ status: 'paid' })] });
    assert.equal(p.markReserveRequested('r1'), true);
    assert.equal(data.reserveRequests[0].status, 'requested');
    assert.equal(JSON.parse(readKey(STORE)).reserveRequests[0].status, 'requested');
    assert.equal(renders, 1);
    // Ids come back from markup as text; old backups may hold numbers.
    useRecord({ reserveRequests: [request({ id: 5 })] });
    assert.equal(p.markReservePaid('5'), true);
    assert.equal(data.reserveRequests[0].status, 'paid');
    assert.equal(renders, 2);
    assert.equal(p.markReservePaid('nope'), false);
    assert.equal(p.markReserveRequested('nope'), false);
    assert.equal(renders, 2);
  });

  test('deleting asks first', () => {
    useRecord({ reserveRequests: [request({ id: 'r1' }), request({ id: 'r2' })] });
    confirmAnswer = false;
    assert.equal(p.deleteReserveRequest('r1'), false);
    assert.equal(data.reserveRequests.length, 2);
    assert.equal(renders, 0);
    confirmAnswer = true;
    assert.equal(p.deleteReserveRequest('r1'), true);
    assert.deepEqual(
      data.reserveRequests.map((r) => r.id),
      ['r2'],
    );
    assert.deepEqual(dialogs, [
      ['confirm', 'Supprimer cette ligne du suivi ?'],
      ['confirm', 'Supprimer cette ligne du suivi ?'],
    ]);
    assert.equal(renders, 1);
  });
});

test('contract choices of the request form', () => {
  useRecord({ contracts: [] });
  assert.deepEqual(p.reserveContractOptions(''), [{ value: '', label: 'Aucun contrat', selected: false }]);
  useRecord({
    contracts: [makeContract(), makeContract({ id: 'c2', agency: 'Khronos', start: '2026-10-01', end: '2026-10-31' })],
  });
  assert.deepEqual(p.reserveContractOptions('c2'), [
    { value: '', label: 'Non précisé', selected: false },
    { value: 'c1', label: 'Baumont AG · 2026-09-01 → 2026-09-30', selected: false },
    { value: 'c2', label: 'Khronos · 2026-10-01 → 2026-10-31', selected: true },
  ]);
  assert.equal(p.reserveContractOptions('')[0].selected, true);
});
