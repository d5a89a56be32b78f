// @ts-check
// The one place that touches the web view's key-value storage. Tests hand it
// an in-memory store through useStorage().

/** @typedef {{ getItem(k: string): string | null, setItem(k: string, v: string): void, removeItem(k: string): void, key(i: number): string | null, readonly length: number }} KeyValueStorage */

/** @returns {KeyValueStorage} */
export function memoryStorage() {
  /** @type {Map<string, string>} */
  const map = new Map();
  return {
    getItem: (k) => (map.has(String(k)) ? /** @type {string} */ (map.get(String(k))) : null),
    setItem: (k, v) => void map.set(String(k), String(v)),
    removeItem: (k) => void map.delete(String(k)),
    key: (i) => [...map.keys()][i] ?? null,
    get length() {
      return map.size;
    },
  };
}

/** @returns {KeyValueStorage} */
function defaultBackend() {
  try {
    if (typeof localStorage !== 'undefined' && localStorage) return localStorage;
  } catch {
    // Storage can be denied for opaque origins; fall back to memory.
  }
  return memoryStorage();
}

/** @type {KeyValueStorage} */
let backend = defaultBackend();

/** @param {KeyValueStorage} storage */
export function useStorage(storage) {
  backend = storage;
}

/**
 * Reads a key; any failure reads as "absent".
 * @param {string} key
 * @returns {string | null}
 */
export function readKey(key) {
  try {
    return backend.getItem(key);
  } catch {
    return null;
  }
}

/**
 * Writes a key. Throws when the storage refuses (quota, denied).
 * @param {string} key
 * @param {string} value
 */
export function writeKey(key, value) {
  backend.setItem(key, value);
}

/**
 * Removes a key. Throws when the storage refuses.
 * @param {string} key
 */
export function removeKey(key) {
  backend.removeItem(key);
}

/**
 * All keys currently stored. Throws when the storage cannot be enumerated.
 * @returns {string[]}
 */
export function storageKeys() {
  const keys = [];
  for (let i = 0; i < backend.length; i++) {
    const k = backend.key(i);
    if (k !== null) keys.push(k);
  }
  return keys;
}
