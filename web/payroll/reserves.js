// @ts-check
// Vacation and 13th-month reserves: what was earned over all saved days, what
// was requested from the agency and what it has paid.
import { data, save } from '../store/store.js';
import { numberOrZero, round2 } from './num.js';
import { newId, sameId } from './ids.js';
import { compute } from './compute.js';
import { contractIndex } from './contracts.js';
import { runRenderHook } from './render-hook.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').ComputedDay} ComputedDay
 * @typedef {import('./types.js').Totals} Totals
 * @typedef {import('./types.js').ReserveRequest} ReserveRequest
 * @typedef {import('./types.js').SelectOption} SelectOption
 * @typedef {{ rows: ComputedDay[], sum: Totals }} Computation
 */

export const INVALID_AMOUNT_MESSAGE = 'Indiquez un montant valide.';
export const DELETE_REQUEST_QUESTION = 'Supprimer cette ligne du suivi ?';

/** @returns {ReserveRequest[]} */
function requests() {
  return Array.isArray(data.reserveRequests) ? data.reserveRequests : [];
}

/** @param {unknown} amount a stored amount; odd or negative ones count 0 */
function requestAmount(amount) {
  return Math.max(0, numberOrZero(amount));
}

/**
 * Earned, requested, paid and balance of both shares. Requests still waiting
 * lower no balance; only paid ones do.
 * @param {Computation} [all] the computation of all saved days, when the caller already has it
 */
export function reserveStats(all = compute()) {
  const holidayEarned = numberOrZero(all.sum.holiday);
  const thirteenthEarned = numberOrZero(all.sum.thirteenth);
  let holidayRequested = 0;
  let holidayPaid = 0;
  let thirteenthRequested = 0;
  let thirteenthPaid = 0;
  for (const r of requests()) {
    if (!r || typeof r !== 'object') continue;
    const amount = requestAmount(r.amount);
    const paid = r.status === 'paid';
    if (r.type === 'holiday') {
      holidayRequested += amount;
      if (paid) holidayPaid += amount;
    } else if (r.type === 'thirteenth') {
      thirteenthRequested += amount;
      if (paid) thirteenthPaid += amount;
    }
  }
  const holidayBalance = holidayEarned - holidayPaid;
  const thirteenthBalance = thirteenthEarned - thirteenthPaid;
  return {
    holidayEarned,
    thirteenthEarned,
    holidayRequested,
    holidayPaid,
    thirteenthRequested,
    thirteenthPaid,
    holidayBalance,
    thirteenthBalance,
    totalBalance: holidayBalance + thirteenthBalance,
  };
}

/**
 * Choices of the request form's contract selector.
 * @param {string} [selected]
 * @returns {SelectOption[]}
 */
export function reserveContractOptions(selected) {
  const { contracts } = contractIndex();
  if (!contracts.length) return [{ value: '', label: 'Aucun contrat', selected: false }];
  return [
    { value: '', label: 'Non précisé', selected: !selected },
    ...contracts.map((c) => ({
      value: String(c.id ?? ''),
      label: `${c.agency ?? ''} · ${c.start ?? ''} → ${c.end ?? ''}`,
      selected: sameId(c.id, selected),
    })),
  ];
}

/**
 * Newest first by date text; requests without date last; equal dates keep
 * their order.
 * @param {ReserveRequest[]} list
 */
export function sortReserveRequests(list) {
  return list.sort((a, b) => {
    const da = a?.date || '';
    const db = b?.date || '';
    if (!da || !db) return !da && !db ? 0 : da ? -1 : 1;
    return da < db ? 1 : da > db ? -1 : 0;
  });
}

/**
 * Records a request from the form's values.
 * @param {{ date?: string, type?: string, contractId?: string, amount?: unknown, status?: string, note?: string }} values
 * @returns {ReserveRequest | null} the new request, or null when the amount was refused
 */
export function addReserveRequest(values) {
  const amount = Number(values?.amount);
  if (!Number.isFinite(amount) || !(amount > 0)) {
    globalThis.alert?.(INVALID_AMOUNT_MESSAGE);
    return null;
  }
  /** @type {ReserveRequest} */
  const request = {
    id: newId(),
    date: values.date || '',
    type: values.type || 'holiday',
    contractId: values.contractId || '',
    amount: round2(amount),
    status: values.status || 'requested',
    note: String(values.note ?? '').trim(),
  };
  if (!Array.isArray(data.reserveRequests)) data.reserveRequests = [];
  data.reserveRequests.push(request);
  sortReserveRequests(data.reserveRequests);
  save();
  runRenderHook();
  return request;
}

/**
 * @param {string} id
 * @param {'paid' | 'requested'} status
 */
function setRequestStatus(id, status) {
  const r = requests().find((x) => x && sameId(x.id, id));
  if (!r) return false;
  r.status = status;
  save();
  runRenderHook();
  return true;
}

/** @param {string} id */
export function markReservePaid(id) {
  return setRequestStatus(id, 'paid');
}

/** @param {string} id */
export function markReserveRequested(id) {
  return setRequestStatus(id, 'requested');
}

/**
 * Removes one request after confirmation.
 * @param {string} id
 */
export function deleteReserveRequest(id) {
  if (!globalThis.confirm?.(DELETE_REQUEST_QUESTION)) return false;
  data.reserveRequests = requests().filter((x) => !(x && sameId(x.id, id)));
  save();
  runRenderHook();
  return true;
}

/**
 * Earned and paid shares per saved contract, in list order. Days without a
 * contract and requests without a saved contract count in no row.
 * @param {Computation} [all]
 */
export function reserveContractSummary(all = compute()) {
  const index = contractIndex();
  const groups = new Map(
    index.contracts.map((c) => [
      c,
      { contract: c, holidayEarned: 0, holidayPaid: 0, thirteenthEarned: 0, thirteenthPaid: 0, balance: 0 },
    ]),
  );
  for (const row of all.rows) {
    const g = row.contract ? groups.get(row.contract) : undefined;
    if (!g) continue;
    g.holidayEarned += row.holiday;
    g.thirteenthEarned += row.thirteenth;
  }
  for (const r of requests()) {
    if (!r || r.status !== 'paid') continue;
    const c = index.byId(r.contractId);
    const g = c ? groups.get(c) : undefined;
    if (!g) continue;
    if (r.type === 'holiday') g.holidayPaid += requestAmount(r.amount);
    else if (r.type === 'thirteenth') g.thirteenthPaid += requestAmount(r.amount);
  }
  const list = [...groups.values()];
  for (const g of list) g.balance = g.holidayEarned - g.holidayPaid + (g.thirteenthEarned - g.thirteenthPaid);
  return list;
}
