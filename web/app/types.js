// @ts-check
// Record and store shapes the views name in their type comments (declarations only).

/**
 * @typedef {import('../store/store.js').Profile} Profile
 * @typedef {import('../store/store.js').ReportProfile} ReportProfile
 * @typedef {import('../store/store.js').DayEntry} DayEntry
 * @typedef {import('../store/durable.js').SnapshotInfo} SnapshotInfo
 * @typedef {import('../store/recovery.js').StartOutcome} StartOutcome
 * @typedef {import('../store/recovery.js').Conflict} Conflict
 * @typedef {import('../store/recovery.js').CopySummary} CopySummary
 * @typedef {import('../store/backup.js').RestoreProblem} RestoreProblem
 * @typedef {import('../store/backup.js').RestoreResult} RestoreResult
 */

export {};
