// @ts-check
// Unsaved grid entries, one draft per month under GRID_DRAFT_STORE. Drafts are
// a convenience: an unreadable store reads as no drafts and a refused write
// is ignored.
import { readKey, writeKey } from './storage.js';
import { GRID_DRAFT_STORE } from './store.js';

/** @typedef {{ updatedAt: number, rows: any[] }} GridDraft */

/** @returns {Record<string, GridDraft>} */
export function readGridDrafts() {
  const raw = readKey(GRID_DRAFT_STORE);
  if (raw === null) return {};
  try {
    const v = JSON.parse(raw);
    return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  } catch {
    return {};
  }
}

/** @param {Record<string, GridDraft>} drafts */
export function writeGridDrafts(drafts) {
  try {
    writeKey(GRID_DRAFT_STORE, JSON.stringify(drafts));
  } catch {
    // A draft that cannot be stored only lives in the open grid.
  }
}

/**
 * @param {string} month
 * @returns {GridDraft | undefined}
 */
export function getGridDraft(month) {
  const draft = readGridDrafts()[month];
  return draft && typeof draft === 'object' && Array.isArray(draft.rows) ? draft : undefined;
}

/**
 * @param {string} month
 * @param {GridDraft} draft
 */
export function putGridDraft(month, draft) {
  const drafts = readGridDrafts();
  drafts[month] = draft;
  writeGridDrafts(drafts);
}

/** @param {string} month */
export function clearGridDraft(month) {
  const drafts = readGridDrafts();
  if (!Object.prototype.hasOwnProperty.call(drafts, month)) return;
  delete drafts[month];
  writeGridDrafts(drafts);
}
