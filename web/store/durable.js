// @ts-check
// The shell's durable copy of the record. Every save also hands the whole record, as a backup
// file, to the desktop shell, which writes it atomically to its data folder and keeps dated
// snapshots; at start the page compares it with the web view's storage, which the engine may
// lose. In a plain browser there is no shell and none of this applies.

/**
 * @typedef {{ savedAt: number, revision: number, contracts: number, days: number, localDay: string }} SaveMeta
 * @typedef {{ ok: true } | { ok: false, code: string, detail: string }} ShellResult
 * @typedef {{ id: string, kind: string, savedAt: number, revision: number, contracts: number, days: number }} SnapshotInfo
 */

/** The shell's command channel, or null in a plain browser. */
function invoker() {
  const api = /** @type {any} */ (globalThis).__TAVORIN__;
  return api && typeof api.invoke === 'function' ? /** @type {(cmd: string, args?: object) => Promise<any>} */ (api.invoke) : null;
}

/** Whether the page runs inside the desktop shell. */
export function hasShell() {
  return invoker() !== null;
}

/**
 * A shell command; a refused or failed call reads as a failure result, never as a throw.
 * @param {string} cmd
 * @param {object} [args]
 * @returns {Promise<any>}
 */
export async function shellCall(cmd, args = {}) {
  const invoke = invoker();
  if (!invoke) return { ok: false, code: 'no-shell', detail: '' };
  return answerOf(() => invoke(cmd, args));
}

/**
 * A shell answer as a result; a refusal or failure reads as a failure result.
 * @param {() => Promise<any>} call
 * @returns {Promise<any>}
 */
async function answerOf(call) {
  try {
    const result = await call();
    return result && typeof result === 'object' ? result : { ok: false, code: 'other', detail: 'no answer' };
  } catch (err) {
    return { ok: false, code: 'other', detail: String(/** @type {any} */ (err)?.message ?? err) };
  }
}

/**
 * The durable copy at start: its text (null when none), and a problem of its folder, if any.
 * @returns {Promise<{ text: string | null, problem: null | { code: string, detail: string } } | null>} null without a shell
 */
export async function loadDurableCopy() {
  if (!hasShell()) return null;
  // The shell asks for the record as the page begins to load; its answer is taken once.
  const early = /** @type {any} */ (globalThis).__TAVORIN__.takeStartRecord;
  const result = typeof early === 'function' ? await answerOf(early) : await shellCall('app|record_load');
  if (!result.ok) return { text: null, problem: { code: result.code, detail: result.detail } };
  const problem = result.problem && typeof result.problem === 'object' ? result.problem : null;
  return {
    text: typeof result.text === 'string' ? result.text : null,
    problem: problem ? { code: String(problem.code ?? 'other'), detail: String(problem.detail ?? '') } : null,
  };
}

/**
 * Writes the durable copy (coalesced by the shell: a newer save replaces one still waiting).
 * @param {string} text
 * @param {SaveMeta} meta
 * @returns {Promise<ShellResult>}
 */
export function writeDurableCopy(text, meta) {
  return shellCall('app|record_save', { text, ...meta });
}

/**
 * Keeps `text` as a snapshot of its own (before a restore or an erase, or a copy set aside).
 * @param {string} text
 * @param {SaveMeta} meta
 * @returns {Promise<ShellResult>}
 */
export function keepSnapshot(text, meta) {
  return shellCall('app|record_keep', { text, ...meta });
}

/** Removes the durable copy (after the caller kept a snapshot of it). @returns {Promise<ShellResult>} */
export function removeDurableCopy() {
  return shellCall('app|record_remove');
}

/** The snapshots, newest first; empty without a shell. @returns {Promise<SnapshotInfo[]>} */
export async function listSnapshots() {
  const result = await shellCall('app|record_snapshots');
  return result.ok && Array.isArray(result.list) ? result.list : [];
}

/**
 * A snapshot's text, or null when it cannot be read.
 * @param {string} id
 * @returns {Promise<string | null>}
 */
export async function readSnapshot(id) {
  const result = await shellCall('app|record_snapshot_read', { id });
  return result.ok && typeof result.text === 'string' ? result.text : null;
}
