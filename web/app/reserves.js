// @ts-check
// Changes to the reserve requests: each one replaces the record's list with
// the engine's new list and saves. The caller redraws.
import { data, save } from '../store/store.js';
import { withRequest, withRequestStatus, withoutRequest } from '../payroll/index.js';
import { newId } from './clock.js';

/**
 * Records a request from the form's values.
 * @param {import('../payroll/reserves.js').RequestValues} values
 * @returns {{ request: import('../payroll/types.js').ReserveRequest } | { error: 'amount' }}
 */
export function addReserveRequest(values) {
  const result = withRequest(data.reserveRequests, values, newId());
  if ('error' in result) return result;
  data.reserveRequests = result.requests;
  save();
  return { request: result.request };
}

/**
 * @param {unknown} id
 * @param {'paid' | 'requested'} status
 * @returns {boolean} whether a request has that identifier
 */
export function setReserveRequestStatus(id, status) {
  const next = withRequestStatus(data.reserveRequests, id, status);
  if (!next) return false;
  data.reserveRequests = next;
  save();
  return true;
}

/** @param {unknown} id */
export function deleteReserveRequest(id) {
  data.reserveRequests = withoutRequest(data.reserveRequests, id);
  save();
}
