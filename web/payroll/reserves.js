// @ts-check
// Vacation and 13th-month reserves: what was earned over all saved days, what
// was requested from the agency and what it has paid. Changes to the request
// list are new lists; the given one is never changed.
import { numberOrZero, round2 } from './num.js';
import { sameId } from './ids.js';
import { contractIndex } from './contracts.js';

/**
 * @typedef {import('./types.js').Contract} Contract
 * @typedef {import('./types.js').ComputedDay} ComputedDay
 * @typedef {import('./types.js').Totals} Totals
 * @typedef {import('./types.js').ReserveRequest} ReserveRequest
 * @typedef {{ date?: string, type?: string, contractId?: string, amount?: unknown, status?: string, note?: string }} RequestValues
 */

/** @param {unknown} list @returns {ReserveRequest[]} */
const asList = (list) => (Array.isArray(list) ? list : []);

/** @param {unknown} amount a stored amount; odd or negative ones count 0 */
function requestAmount(amount) {
  return Math.max(0, numberOrZero(amount));
}

/**
 * Earned, requested, paid and balance of both shares. Requests still waiting
 * lower no balance; only paid ones do.
 * @param {Pick<Totals, 'holiday' | 'thirteenth'>} sum totals of all saved days
 * @param {unknown} requests the record's request list
 */
export function reserveStats(sum, requests) {
  const holidayEarned = numberOrZero(sum.holiday);
  const thirteenthEarned = numberOrZero(sum.thirteenth);
  let holidayRequested = 0;
  let holidayPaid = 0;
  let thirteenthRequested = 0;
  let thirteenthPaid = 0;
  for (const r of asList(requests)) {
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
 * Newest first by date text; requests without date last; equal dates keep
 * their order.
 * @param {ReadonlyArray<ReserveRequest>} list
 * @returns {ReserveRequest[]}
 */
export function sortReserveRequests(list) {
  return [...list].sort((a, b) => {
    const da = a?.date || '';
    const db = b?.date || '';
    if (!da || !db) return !da && !db ? 0 : da ? -1 : 1;
    return da < db ? 1 : da > db ? -1 : 0;
  });
}

/**
 * The list with a new request from the form's values, or the reason it was
 * refused (an amount that is not a number above 0).
 * @param {unknown} requests
 * @param {RequestValues} values
 * @param {string} id the new request's identifier
 * @returns {{ requests: ReserveRequest[], request: ReserveRequest } | { error: 'amount' }}
 */
export function withRequest(requests, values, id) {
  const amount = Number(values?.amount);
  if (!Number.isFinite(amount) || !(amount > 0)) return { error: 'amount' };
  /** @type {ReserveRequest} */
  const request = {
    id,
    date: values.date || '',
    type: values.type || 'holiday',
    contractId: values.contractId || '',
    amount: round2(amount),
    status: values.status || 'requested',
    note: String(values.note ?? '').trim(),
  };
  return { requests: sortReserveRequests([...asList(requests), request]), request };
}

/**
 * The list with the first request of `id` set to `status`; null when no
 * request has that identifier.
 * @param {unknown} requests
 * @param {unknown} id
 * @param {'paid' | 'requested'} status
 * @returns {ReserveRequest[] | null}
 */
export function withRequestStatus(requests, id, status) {
  const list = asList(requests);
  const at = list.findIndex((x) => x && sameId(x.id, id));
  if (at < 0) return null;
  return list.map((r, i) => (i === at ? { ...r, status } : r));
}

/**
 * The list without the requests of `id`.
 * @param {unknown} requests
 * @param {unknown} id
 * @returns {ReserveRequest[]}
 */
export function withoutRequest(requests, id) {
  return asList(requests).filter((x) => !(x && sameId(x.id, id)));
}

/**
 * Earned and paid shares per saved contract, in list order. Days without a
 * contract and requests without a saved contract count in no row.
 * @param {ReadonlyArray<ComputedDay>} rows the rows of all saved days
 * @param {unknown} contracts the record's contracts
 * @param {unknown} requests the record's request list
 */
export function reserveContractSummary(rows, contracts, requests) {
  const index = contractIndex(contracts);
  const groups = new Map(
    index.contracts.map((c) => [
      c,
      { contract: c, holidayEarned: 0, holidayPaid: 0, thirteenthEarned: 0, thirteenthPaid: 0, balance: 0 },
    ]),
  );
  // Rows carry the contract objects of the list they were computed with.
  for (const row of rows) {
    const g = row.contract ? groups.get(row.contract) : undefined;
    if (!g) continue;
    g.holidayEarned += row.holiday;
    g.thirteenthEarned += row.thirteenth;
  }
  for (const r of asList(requests)) {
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
