// @ts-check
// The backup file, its restore, the hours export and the erase, over the
// storage accessor. Restore and erase change several keys as one unit: when
// the storage refuses any change, every key already touched is put back.
import { readKey, writeKey, removeKey, storageKeys } from './storage.js';
import { STORE, LPP_PREFIX, data, defaults, defaultData, completeContractTexts } from './store.js';

/** @typedef {import('./store.js').AppData} AppData */

export const BACKUP_FILE_NAME = 'Tavorin_sauvegarde.json';
export const BACKUP_TYPE = 'application/json';
export const CSV_FILE_NAME = 'Tavorin_heures.csv';
export const CSV_TYPE = 'text/csv;charset=utf-8';
export const CSV_HEADER = 'Date;Agence;Heures;Normales;Supplémentaires;Taux CHF;Brut CHF';
export const INVALID_BACKUP_MESSAGE = 'Fichier de sauvegarde invalide.';
export const RESTORE_QUESTION = 'Remplacer les données actuelles par cette sauvegarde ?';
export const ERASE_QUESTION = 'Effacer tous vos contrats, vos heures et vos paramètres enregistrés sur ce navigateur ?';
/** Restored preference keys must be shorter than this. */
export const LPP_KEY_LIMIT = 500;

/** @param {unknown} v @returns {v is Record<string, any>} */
function isPlainObject(v) {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

/**
 * Every stored pension preference that reads as an object, by storage key.
 * @returns {Record<string, Record<string, any>>}
 */
export function tavorinLppBackupData() {
  /** @type {Record<string, Record<string, any>>} */
  const out = {};
  try {
    for (const key of storageKeys()) {
      if (!key.startsWith(LPP_PREFIX)) continue;
      const text = readKey(key);
      if (text === null) continue;
      try {
        const value = JSON.parse(text);
        if (isPlainObject(value)) out[key] = value;
      } catch {
        // An unreadable preference is left out of the backup.
      }
    }
  } catch (err) {
    console.warn('Tavorin: pension preferences could not be read for the backup', err);
  }
  return out;
}

/**
 * The backup file's text: version 2, the record's members in order, then the
 * pension preferences, indented by two spaces.
 * @param {Record<string, any>} [record]
 */
export function backupText(record = data) {
  /** @type {Record<string, any>} */
  const out = { version: 2 };
  for (const [key, value] of Object.entries(record)) {
    if (key !== 'version' && key !== 'lppContractPreferences') out[key] = value;
  }
  out.lppContractPreferences = tavorinLppBackupData();
  return JSON.stringify(out, null, 2);
}

/** @param {unknown} value */
function csvField(value) {
  return (value === undefined || value === null ? '' : String(value)).replaceAll(';', ',');
}

/**
 * A text cell that a spreadsheet would run as a formula (leading equals,
 * plus, minus, at sign, tab or carriage return) is kept as text with a
 * leading apostrophe.
 * @param {unknown} value
 */
function csvTextField(value) {
  const text = csvField(value);
  return /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
}

/**
 * The hours export of computed days (rows in date order, as compute() gives them).
 * String(number) is JavaScript's shortest round-trip form, with a point and no grouping.
 * @param {ReadonlyArray<Record<string, any>>} rows
 */
export function csvText(rows) {
  const lines = [CSV_HEADER];
  for (const row of rows) {
    const c = row.contract;
    lines.push(
      [csvField(row.date), csvTextField(c ? c.agency : ''), ...[row.hours, row.normal, row.extra, c ? c.rate : '', row.gross].map(csvField)].join(';'),
    );
  }
  return `\uFEFF${lines.join('\r\n')}`;
}

/**
 * The parsed backup when it can be restored: lists `contracts` and `days` and
 * a `settings` member that is not empty (null, false, 0, ""); otherwise null.
 * @param {string} text
 * @returns {Record<string, any> | null}
 */
export function parseBackup(text) {
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainObject(parsed)) return null;
  if (!Array.isArray(parsed.contracts) || !Array.isArray(parsed.days) || !parsed.settings) return null;
  return parsed;
}

/**
 * The record a backup restores, built over the current one. `onboarding`
 * returns to its defaults; members the record does not know are dropped.
 * @param {Record<string, any>} file an accepted backup (parseBackup)
 * @param {AppData} [current]
 * @returns {AppData}
 */
export function restoredRecord(file, current = data) {
  const overlay = (/** @type {unknown} */ v) => (isPlainObject(v) ? v : {});
  const record = defaultData();
  record.profile = { ...current.profile, ...overlay(file.profile) };
  record.contracts = file.contracts.map((c) => (isPlainObject(c) ? completeContractTexts({ ...c }) : c));
  record.days = file.days;
  record.settings = /** @type {any} */ ({ ...defaults, ...overlay(file.settings) });
  record.payment = { holiday: 'held', thirteenth: 'held', ...overlay(file.payment) };
  record.reportProfile = { ...current.reportProfile, ...overlay(file.reportProfile) };
  record.reserveRequests = Array.isArray(file.reserveRequests) ? file.reserveRequests : [];
  return record;
}

/**
 * Writes and removals (null) of keys as one change. When the storage refuses
 * one of them, the keys already changed get their previous texts back and the
 * error is thrown again. Writes go first and removals last, so that a refusal
 * never leaves a key removed that cannot be written back.
 * @param {Map<string, string | null>} changes
 */
export function applyStorageChanges(changes) {
  const ordered = [...changes].sort(([, a], [, b]) => Number(a === null) - Number(b === null));
  /** @type {Array<[string, string | null, string | null]>} key, previous text, text written */
  const done = [];
  try {
    for (const [key, value] of ordered) {
      const previous = readKey(key);
      if (previous === value) continue;
      if (value === null) removeKey(key);
      else writeKey(key, value);
      done.push([key, previous, value]);
    }
  } catch (err) {
    undoStorageChanges(done);
    throw err;
  }
}

/**
 * Puts back the previous texts. Keys that did not exist go first and the
 * texts that shrink come before those that grow, so a storage that was full
 * before never has to hold more than it held then.
 * @param {Array<[string, string | null, string | null]>} done
 */
function undoStorageChanges(done) {
  const size = (/** @type {string | null} */ s) => (s === null ? 0 : s.length);
  const steps = [...done].sort(([, pa, wa], [, pb, wb]) => size(pa) - size(wa) - (size(pb) - size(wb)));
  for (const [key, previous] of steps) {
    try {
      if (previous === null) removeKey(key);
      else writeKey(key, previous);
    } catch (err) {
      console.warn('Tavorin: a stored value could not be put back', key, err);
    }
  }
}

/**
 * The changes that replace every stored pension preference by the members of
 * `prefs` that carry the prefix, are shorter than 500 characters and hold an object.
 * @param {unknown} prefs
 * @returns {Map<string, string | null>}
 */
export function lppChanges(prefs) {
  /** @type {Map<string, string | null>} */
  const changes = new Map();
  for (const key of storageKeys()) if (key.startsWith(LPP_PREFIX)) changes.set(key, null);
  if (isPlainObject(prefs)) {
    for (const [key, value] of Object.entries(prefs)) {
      if (key.startsWith(LPP_PREFIX) && key.length < LPP_KEY_LIMIT && isPlainObject(value)) {
        changes.set(key, JSON.stringify(value));
      }
    }
  }
  return changes;
}

/**
 * Replaces every stored pension preference by the members of `prefs`. Throws
 * when the storage refuses a change, the previous preferences then in place.
 * @param {unknown} prefs
 */
export function tavorinLppRestoreData(prefs) {
  applyStorageChanges(lppChanges(prefs));
}

/**
 * @typedef {{ status: 'invalid' | 'declined' | 'refused' | 'restored', record?: AppData }} RestoreResult
 */

/**
 * Restores a backup file's text: checks the whole file, asks, then writes the
 * record and the pension preferences together. A file that cannot be read and
 * a refused write both end with the invalid-file alert and the storage as it was.
 * @param {string} text
 * @param {{ confirm?: (q: string) => boolean, alert?: (m: string) => void, current?: AppData }} [hooks]
 * @returns {RestoreResult}
 */
export function restoreFromText(text, hooks = {}) {
  const ask = hooks.confirm ?? ((q) => globalThis.confirm(q));
  const tell = hooks.alert ?? ((m) => globalThis.alert(m));
  const file = parseBackup(text);
  if (!file) {
    tell(INVALID_BACKUP_MESSAGE);
    return { status: 'invalid' };
  }
  if (!ask(RESTORE_QUESTION)) return { status: 'declined' };
  const record = restoredRecord(file, hooks.current ?? data);
  try {
    const changes = new Map([[STORE, /** @type {string | null} */ (JSON.stringify(record))]]);
    for (const [key, value] of lppChanges(file.lppContractPreferences ?? {})) changes.set(key, value);
    applyStorageChanges(changes);
  } catch (err) {
    console.warn('Tavorin: the backup could not be stored', err);
    tell(INVALID_BACKUP_MESSAGE);
    return { status: 'refused' };
  }
  return { status: 'restored', record };
}

/**
 * Removes the stored record and every pension preference; the language, the
 * dashboard month and the grid drafts stay. Throws, with nothing removed,
 * when the storage refuses.
 */
export function eraseStoredData() {
  const changes = lppChanges({});
  changes.set(STORE, null);
  applyStorageChanges(changes);
}
