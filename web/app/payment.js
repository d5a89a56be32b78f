// @ts-check
// The payment choices: whether the agency holds the vacation and 13th-month
// shares back or pays them with each wage.
import { data, save } from '../store/store.js';

/**
 * @param {'holiday' | 'thirteenth'} field
 * @param {string} value "paid"; anything else means held
 */
export function setPaymentChoice(field, value) {
  if (!data.payment || typeof data.payment !== 'object') data.payment = { holiday: 'held', thirteenth: 'held' };
  data.payment[field] = value === 'paid' ? 'paid' : 'held';
  save();
}
